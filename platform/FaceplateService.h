// Web faceplates: a block answers questions about itself through a handler.
#pragma once

#include "platform/Service.h"

namespace vorn {

// Controller: a faceplate request and its query, handed to a WebHandler.
class IDataReader {
public:
    virtual ~IDataReader() = default;
    virtual bool hasData() = 0;

    // Valid until the handler returns.
    virtual const char* readString(const char* key, const char* fallback) = 0;
};

// Library: one for each of the four block types with a faceplate, handed to registerHandler() for
// each instance.
using WebHandler = void (*)(IDataReader* request, IDataWriter* response, IDataReader* query,
                            uintptr_t instance);

// Controller, optional: without it the blocks work as usual and answer no faceplate.
class IFaceplateService : public IService {
public:
    static constexpr KZ::IfIdentifierType id_{kServiceVersion, 0x27A81A74};
    static constexpr const char* kName = "vorn.Faceplate";

    virtual Status init(const char* library, const char* version) = 0;

    virtual void writeError(IDataWriter* response, const char* title, const char* detail) = 0;
    virtual void describeMember(IDataWriter* response, const char* name, const char* type,
                                const char* group, bool opensSection, const char* comment) = 0;
    virtual void describeField(IDataWriter* response, const char* name, const char* type,
                               const char* initial, const char* unit, const char* comment) = 0;
    virtual void describeEnumValue(IDataWriter* response, const char* name, const char* value,
                                   const char* comment) = 0;
    virtual void writeStringValue(IDataWriter* response, const char* value) = 0;

    virtual Status registerHandler(const char* instanceName, WebHandler handler,
                                   uintptr_t instance) = 0;

    // Returns once no request is under way in the handler.
    virtual Status unregisterHandler(const char* instanceName) = 0;

    virtual void writeSignedValue(IDataWriter* response, int32_t value) = 0;
    virtual void writeUnsignedValue(IDataWriter* response, uint32_t value) = 0;
    virtual void writeRealValue(IDataWriter* response, double value) = 0;
    virtual void writeBoolValue(IDataWriter* response, bool value) = 0;
    virtual void writeNullValue(IDataWriter* response) = 0;
};

}  // namespace vorn
