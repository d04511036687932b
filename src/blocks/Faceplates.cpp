#include "blocks/Faceplates.h"

#include <string_view>

#include "blocks/FaceplateAnswers.h"
#include "platform/ComService.h"

namespace vorn {
namespace {

using Faceplate = Tevik::Pointer<IFaceplateService>;
using DescriptionWriter = void(const Faceplate&, IDataWriter*);
using ValueWriter = void(const Faceplate&, IDataWriter*, uintptr_t);

void dispatch(IDataWriter* response, IDataReader* query, uintptr_t instance,
              DescriptionWriter& describe, ValueWriter& report) {
    const auto com = serviceCast<IComService>(VnComHandle());
    if (!com) {
        return;
    }
    const Faceplate service =
        serviceCast<IFaceplateService>(com->getService(IFaceplateService::kName, kServiceVersion));
    if (!service) {
        return;
    }
    if (!query->hasData()) {
        service->writeError(response, "Query missing", "n/a");
        return;
    }
    const char* value = query->readString("Value", "");
    if (value == std::string_view("FBcyclic")) {
        report(service, response, instance);
    } else if (value == std::string_view("FBinit")) {
        describe(service, response);
    } else {
        service->writeError(response, "Unknown Query", value);
    }
}

void webServiceFBinitVnDataRecorder(const Faceplate& service, IDataWriter* response) {
    describeBlock(Iec::kRecorder, *service, response);
}

void webServiceFBcyclicVnDataRecorder(const Faceplate& service, IDataWriter* response,
                                      uintptr_t instance) {
    reportValues(Iec::kRecorder, *service, response, instance);
}

void webServiceFBinitVnDataRecorderConfig(const Faceplate& service, IDataWriter* response) {
    describeBlock(Iec::kRecorderConfig, *service, response);
}

void webServiceFBcyclicVnDataRecorderConfig(const Faceplate& service, IDataWriter* response,
                                            uintptr_t instance) {
    reportValues(Iec::kRecorderConfig, *service, response, instance);
}

void webServiceFBinitVnDataTableUI(const Faceplate& service, IDataWriter* response) {
    describeBlock(Iec::kTableUI, *service, response);
}

void webServiceFBcyclicVnDataTableUI(const Faceplate& service, IDataWriter* response,
                                     uintptr_t instance) {
    reportValues(Iec::kTableUI, *service, response, instance);
}

void webServiceFBinitVnDataStatisticsUI(const Faceplate& service, IDataWriter* response) {
    describeBlock(Iec::kStatisticsUI, *service, response);
}

void webServiceFBcyclicVnDataStatisticsUI(const Faceplate& service, IDataWriter* response,
                                          uintptr_t instance) {
    reportValues(Iec::kStatisticsUI, *service, response, instance);
}

}  // namespace

void webServiceFBVnDataRecorder(IDataReader* /*request*/, IDataWriter* response, IDataReader* query,
                                uintptr_t instance) {
    dispatch(response, query, instance, webServiceFBinitVnDataRecorder,
             webServiceFBcyclicVnDataRecorder);
}

void webServiceFBVnDataRecorderConfig(IDataReader* /*request*/, IDataWriter* response,
                                      IDataReader* query, uintptr_t instance) {
    dispatch(response, query, instance, webServiceFBinitVnDataRecorderConfig,
             webServiceFBcyclicVnDataRecorderConfig);
}

void webServiceFBVnDataTableUI(IDataReader* /*request*/, IDataWriter* response, IDataReader* query,
                               uintptr_t instance) {
    dispatch(response, query, instance, webServiceFBinitVnDataTableUI,
             webServiceFBcyclicVnDataTableUI);
}

void webServiceFBVnDataStatisticsUI(IDataReader* /*request*/, IDataWriter* response,
                                    IDataReader* query, uintptr_t instance) {
    dispatch(response, query, instance, webServiceFBinitVnDataStatisticsUI,
             webServiceFBcyclicVnDataStatisticsUI);
}

}  // namespace vorn
