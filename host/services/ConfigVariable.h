// Copies between a configuration variable and a section, whose keys are the names of its members.
#pragma once

#include "VnData.h"
#include "host/services/ConfigCipher.h"

namespace host {

// Nothing when a password cannot be encrypted.
std::optional<Json> sectionOf(const VnDataRecorderConfigType& variable, const std::string& name,
                              const ConfigCipher& cipher);

// A member whose value is missing or does not fit stays as it is, and the answer is false.
bool fillVariable(VnDataRecorderConfigType& variable, const Json& section, const std::string& name,
                  const ConfigCipher& cipher);

}  // namespace host
