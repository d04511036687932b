#pragma once

#include <mutex>

#include "_Shared/components/ComponentBase.h"
#include "blocks/IecText.h"
#include "blocks/ScrollList.h"
#include "model/IDataRecorder.h"
#include "model/UnitConverter.h"

namespace vorn::VnData {

// What the two screens' components share: the recorder, the units, and a window onto the registered
// PVs that moves left and right.
template <class FB>
class ScreenAdapter : public ComponentBase<FB> {
public:
    ScreenAdapter() {
        unitConverter_.enabled = true;
        unitText_.reserve(kUnitTextRoom);
    }

    ComponentType::Enum componentType() const override { return ComponentType::Child; }

    // The first call of the block that finds the component latches the list sizes, which the
    // background leaves alone while it creates the component.
    bool onBeforeActive(bool /*disabling*/) override {
        columnScroll_.setUp(setup().PVListSize, setup().PVListScrollWindow);
        shownConnect_ = this->fb()->UIConnect;
        return true;
    }

    void run() override {
        if (!validateUIConnect_()) {
            return;
        }
        if (const auto recorder = recorderService_.lock()) {
            updateMeasurementSystem_();
            // The records lie in the recorder's present column list, which a registration or a
            // removal in the background replaces inside this critical section. So they are read
            // in it, along with the viewer's columns, and none is kept beyond it.
            const std::scoped_lock lock(*recorder->dataViewer());
            updateScrollList_(recorder->listRegisteredPvs(), *recorder->dataViewer());
        } else {
            onNoRecorder_();
        }
        updateScrollListOutbound_();
    }

    void onService(KZ::IAbstractService* service) override {
        if (service != nullptr && service->hasInterface(IDataRecorderService::id_)) {
            recorderService_.assign(service);
        } else if (service != nullptr && service->hasInterface(IDisplayService::id_)) {
            unitConverter_.displayService.assign(service);
        }
    }

    // Clears the screen that the last block call served, as the program may be changing UIConnect.
    bool onBeforeShutdown() override {
        if (shownConnect_ != nullptr) {
            shownConnect_->Table = {};
            shownConnect_->Status = vnDATA_UI_STATUS_IDLE;
        }
        return true;
    }

protected:
    using Records = std::vector<const IPvRegisterable*>;  // the time stamp's comes first

    virtual void updateScrollList_(const Records& records, IDataViewer& viewer) = 0;
    virtual void onNoRecorder_() {}
    virtual void updateScrollListOutbound_() = 0;

    auto& screen() const { return *this->fb()->UIConnect; }

    // Whether this call serves another structure than the last one did.
    bool isNewScreen() const { return isNewScreen_; }
    const auto& setup() const { return this->fb()->UISetup; }

    // Answers whether the window has moved.
    bool scrollColumns_(const Records& records) {
        auto& table = screen().Table;
        const PagingInputs inputs{table.PageLeft, table.StepLeft, table.PageRight, table.StepRight};
        columnScroll_.prepareCursor(inputs, setup().PVListSize, setup().PVListScrollWindow);
        return columnScroll_.update(records.size() - 1, inputs);
    }

    // Names the PVs in the window, and has `fill` complete each item, given the PV's column in the
    // viewer and with the converter set to its unit.
    template <class Item, size_t room, class Fill>
    void updatePvList_(Item (&items)[room], const Records& records, Fill fill) {
        const uint32_t lines = columnScroll_.visibleLines(setup().PVListSize, room);
        const uint32_t first = columnScroll_.offset() + 1;
        for (uint32_t line = 0; line < lines && first + line < records.size(); ++line) {
            const IPvRegisterable& record = *records[first + line];
            unitConverter_.unitId = record.getName().c_str();
            unitText_.clear();
            unitConverter_.getUnitText(unitText_);

            Item& item = items[line];
            setText(item.Name, record.getName());
            setText(item.Description, record.getDescription());
            setText(item.Unit, unitText_.empty() ? record.getUnit() : unitText_);
            item.DescriptionIndex = first + line - 1;
            fill(item, first + line);
        }
        unitConverter_.unitId = nullptr;
    }

    ScrollList columnScroll_;
    UnitConverter unitConverter_;

private:
    static constexpr size_t kUnitTextRoom = 64;

    bool validateUIConnect_() {
        isNewScreen_ = this->fb()->UIConnect != shownConnect_;
        shownConnect_ = this->fb()->UIConnect;
        const bool isValid = shownConnect_ != nullptr;
        if (isValid != std::exchange(uiConnectValid_, isValid)) {
            this->setStatus(isValid ? vnDATA_NO_ERROR : vnDATA_ERR_MISSING_UICONNECT);
        }
        return isValid;
    }

    void updateMeasurementSystem_() {
        llvm::StringRef language;
        getLanguageAndMeasSystem(textOf(screen().Language), language,
                                 unitConverter_.measurementSystem);
    }

    WeakServiceRef<IDataRecorderService> recorderService_;
    std::string unitText_;
    bool uiConnectValid_ = true;
    bool isNewScreen_ = false;
    decltype(FB::UIConnect) shownConnect_ = nullptr;  // as the last block call found it
};

}  // namespace vorn::VnData
