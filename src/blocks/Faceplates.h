// What the blocks answer to a web page: "FBinit" describes a block's interface and "FBcyclic" gives
// its current values. The faceplate service calls these in a context of its own. They take no lock,
// so an answer may mix values of different cycles.
#pragma once

#include "platform/FaceplateService.h"

namespace vorn {

void webServiceFBVnDataRecorder(IDataReader* request, IDataWriter* response, IDataReader* query,
                                uintptr_t instance);
void webServiceFBVnDataRecorderConfig(IDataReader* request, IDataWriter* response,
                                      IDataReader* query, uintptr_t instance);
void webServiceFBVnDataTableUI(IDataReader* request, IDataWriter* response, IDataReader* query,
                               uintptr_t instance);
void webServiceFBVnDataStatisticsUI(IDataReader* request, IDataWriter* response, IDataReader* query,
                                    uintptr_t instance);

}  // namespace vorn
