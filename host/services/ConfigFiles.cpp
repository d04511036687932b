#include "host/services/ConfigFiles.h"

#include <fcntl.h>
#include <llvm/ADT/StringExtras.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "host/os/Descriptor.h"

namespace host {
namespace {

constexpr size_t kMaxFileSize = 64 * 1024;
constexpr int kMaxDepth = 64;  // copying and printing JSON are recursive
constexpr int kIndent = 2;

std::string fileName(const std::string& name) {
    std::string escaped;
    for (const char character : name) {
        if (llvm::isAlnum(character) || llvm::StringRef("_-.").contains(character)) {
            escaped += character;
        } else {
            escaped += '%' + llvm::toHex(llvm::StringRef(&character, 1));
        }
    }
    return escaped + ".json";
}

// Anything but an object means that the text is no configuration.
Json parse(const std::string& text) {
    bool tooDeep = false;
    const auto keep = [&](int depth, Json::parse_event_t /*event*/, Json& /*value*/) {
        tooDeep |= depth > kMaxDepth;
        return !tooDeep;
    };
    Json content = Json::parse(text, keep, /*allow_exceptions=*/false);
    return tooDeep ? Json() : std::move(content);
}

}  // namespace

ConfigFiles::ConfigFiles(std::filesystem::path folder, Journal& journal)
    : folder_(std::move(folder)), journal_(journal) {
    makeFolder(folder_);
}

std::filesystem::path ConfigFiles::path(const std::string& name) const {
    return folder_ / fileName(name);
}

ConfigFiles::Reading ConfigFiles::read(const std::string& name) {
    const Descriptor file(path(name), O_RDONLY | O_NONBLOCK);
    if (!file && errno == ENOENT) {
        return {vorn::Code::kUnknownConfiguration, nullptr};
    }
    const auto text = file.content(kMaxFileSize);
    if (!text) {
        return {fail(name, "cannot be read, or is too large"), nullptr};
    }
    Json content = parse(*text);
    if (!content.is_object()) {
        return {fail(name, "cannot be parsed and is left as it is"), nullptr};
    }
    return {0, remember(name, std::move(content))};
}

vorn::Status ConfigFiles::write(const std::string& name, const Json& content) {
    const std::string text =
        content.dump(kIndent, ' ', false, Json::error_handler_t::replace) + '\n';
    if (text.size() > kMaxFileSize || !replaceFile(path(name), text)) {
        return fail(name, "cannot be written");
    }
    remember(name, content);
    return 0;
}

vorn::Status ConfigFiles::remove(const std::string& name) {
    std::error_code error;
    if (!std::filesystem::remove(path(name), error)) {
        return error ? fail(name, "cannot be deleted") : vorn::Code::kUnknownConfiguration;
    }
    const std::lock_guard lock(mutex_);
    latest_.erase(name);
    return 0;
}

ConfigFiles::Reading ConfigFiles::latest(const std::string& name) {
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = latest_.find(name); found != latest_.end()) {
            return {0, found->second};
        }
    }
    return read(name);
}

ConfigFiles::Content ConfigFiles::remember(const std::string& name, Json content) {
    auto shared = std::make_shared<const Json>(std::move(content));
    const std::lock_guard lock(mutex_);
    return latest_[name] = std::move(shared);
}

vorn::Status ConfigFiles::fail(const std::string& name, const char* reason) {
    journal_.write("The configuration file " + fileName(name) + " " + reason + ".");
    return vorn::Code::kFailed;
}

}  // namespace host
