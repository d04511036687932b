#pragma once

#include "platform/Variables.h"

namespace vorn::VnRecipe {

inline constexpr int32_t kNoIndex = -1;

// One leaf of a PV. The texts are valid during the call that hands it over.
struct ParameterInfo {
    const char* name;  // null for an element of an array of structures
    const char* fullName;
    uintptr_t address;
    IecTypeEnum type;
    uint32_t length;
    int32_t index;  // in an array of scalars
};

class IParameterVisitor {
public:
    virtual ~IParameterVisitor() = default;
    virtual void visitVariable(const ParameterInfo& leaf) = 0;
    virtual void visitStructureStart(const char* fullName, const char* name, int32_t index) = 0;
    virtual void visitStructureEnd() = 0;
    virtual void visitArrayStart(const char* fullName, const char* name, uint32_t count) = 0;
    virtual void visitArrayEnd() = 0;

    // Answers whether the walk is to go on.
    virtual bool visitFailed(const char* fullName, Status status) = 0;
};

// Keeps track of the depth and passes each visit on to a hook.
class ParameterVisitorBase : public IParameterVisitor {
public:
    void visitVariable(const ParameterInfo& leaf) override {
        ++depth_;
        parameterFound(leaf);
        --depth_;
    }

    void visitStructureStart(const char* fullName, const char* name, int32_t index) override {
        ++depth_;
        structureBegin(fullName, name, index);
    }

    void visitStructureEnd() override {
        structureEnd();
        --depth_;
    }

    void visitArrayStart(const char* fullName, const char* name, uint32_t count) override {
        ++depth_;
        arrayBegin(fullName, name, count);
    }

    void visitArrayEnd() override {
        arrayEnd();
        --depth_;
    }

    bool visitFailed(const char* /*fullName*/, Status /*status*/) override { return true; }

protected:
    virtual void parameterFound(const ParameterInfo& /*leaf*/) {}
    virtual void structureBegin(const char* /*fullName*/, const char* /*name*/, int32_t /*index*/) {
    }
    virtual void structureEnd() {}
    virtual void arrayBegin(const char* /*fullName*/, const char* /*name*/, uint32_t /*count*/) {}
    virtual void arrayEnd() {}

    // 0 in the hooks of the root.
    int32_t depth() const { return depth_; }

private:
    int32_t depth_ = -1;
};

}  // namespace vorn::VnRecipe
