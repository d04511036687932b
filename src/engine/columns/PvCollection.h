#pragma once

#include "engine/columns/ColumnList.h"

namespace vorn::VnData {

// A recorder's columns, the time stamp first, and the way they are printed.
class IPvCollection {
public:
    using Column = ColumnList::Column;

    virtual ~IPvCollection() = default;

    // Answers 0. Whether a PV is registered already is told by its names, not by the memory that
    // it reads: two names for the same variable are two columns.
    virtual Status add(Column column) = 0;
    virtual void replace(Column column, uint32_t index) = 0;

    // What is added between these two continues the column before it.
    virtual void continuousStart() = 0;
    virtual void continuousStop() = 0;

    // Removes the PV that the key names, with its members and elements.
    virtual Status remove(const IProcessVariable& key) = 0;

    // Appends one sample. Sets `limitFlag` unless every column is within limits.
    virtual void getCurrentNumericValues(std::vector<Value>& values, bool& limitFlag,
                                         bool statisticsOnChangeOnly) = 0;

    // Both replace `text`.
    virtual void formatValues(const std::vector<std::vector<Value>>& rows, std::string& text) = 0;
    virtual void createDescriptionsHeader(std::string& text) = 0;

    // A STRING counts as one of the unique columns, however many pieces it has.
    virtual uint32_t count(bool unique) const = 0;
    virtual void reconfigure(const std::string& decimalMark, const std::string& columnSeparator,
                             const std::string& timeStampPattern) = 0;
    virtual const std::vector<Column>& data() const = 0;
    virtual const std::vector<const IPvRegisterable*>& registered() const = 0;

    // Whether a column continues the one before it.
    virtual bool isCombined(uint32_t index) const = 0;

    // The position in a row of a unique column; 0 when there is none.
    virtual uint32_t combinedToFull(uint32_t uniqueIndex) const = 0;
    virtual void setUnitConverter(UnitConverter* converter) = 0;
};

// Takes no lock. A collection that two contexts share is changed by editing a draft, a collection
// of one's own, and then swapping the columns.
class PvCollection final : public IPvCollection {
public:
    // The mark that counts is the one that the columns refer to, here and in reconfigure().
    PvCollection(const std::string& decimalMark, std::string columnSeparator);

    // A draft that begins with these columns.
    explicit PvCollection(const ColumnList& columns);

    Status add(Column column) override;
    // Room for this many columns more.
    void reserve(size_t more) { list_->reserve(more); }
    void replace(Column column, uint32_t index) override;
    void continuousStart() override { isContinuing_ = true; }
    void continuousStop() override { isContinuing_ = false; }
    Status remove(const IProcessVariable& key) override;
    void getCurrentNumericValues(std::vector<Value>& values, bool& limitFlag,
                                 bool statisticsOnChangeOnly) override;
    void formatValues(const std::vector<std::vector<Value>>& rows, std::string& text) override;
    void createDescriptionsHeader(std::string& text) override;
    void reconfigure(const std::string& decimalMark, const std::string& columnSeparator,
                     const std::string& timeStampPattern) override;
    bool isCombined(uint32_t index) const override;
    uint32_t combinedToFull(uint32_t uniqueIndex) const override;
    void setUnitConverter(UnitConverter* converter) override { converter_ = converter; }

    uint32_t count(bool unique) const override {
        return unique ? registered().size() : list_->size();
    }
    const std::vector<Column>& data() const override { return list_->all(); }
    const std::vector<const IPvRegisterable*>& registered() const override {
        return list_->records();
    }

    // The reverse of combinedToFull(); -1 for a continuation, and beyond the last column.
    int32_t fullToCombined(uint32_t column) const;

    // remove() for many PVs in one pass.
    void removeAll(const llvm::DenseSet<llvm::StringRef>& names);

    const ColumnList& columns() const { return *list_; }

    // The present columns, which a swap leaves as they are.
    std::shared_ptr<const ColumnList> share() const { return list_; }
    void swapColumns(PvCollection& other) { list_.swap(other.list_); }

    UnitConverter* unitConverter() const { return converter_; }

private:
    void rebuild_(llvm::function_ref<Column(uint32_t position)> columnFor);

    std::shared_ptr<ColumnList> list_;
    std::string separator_;
    bool isContinuing_ = false;
    UnitConverter* converter_ = nullptr;
};

}  // namespace vorn::VnData
