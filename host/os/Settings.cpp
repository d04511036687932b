#include "host/os/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "host/os/Descriptor.h"
#include "host/os/System.h"

namespace host {

namespace {

constexpr size_t kLongestFile = 1 << 16;

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kPrintable =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+,-./:;<=>?@[]^_{|}~";

struct Secret {
    LibrarySetting setting;
    const char* name;
    std::string_view alphabet;
};

constexpr Secret kSecrets[] = {
    {LibrarySetting::SecurePropertiesKey, "SecurePropertiesKey", kPrintable},
    {LibrarySetting::KeyPhrase, "KeyPhrase", kPrintable},
    {LibrarySetting::DefaultOwnerPassword, "DefaultOwnerPassword", kLetters},
};

std::string randomValue(const Secret& secret) {
    std::random_device source("/dev/urandom");
    std::uniform_int_distribution<size_t> pick(0, secret.alphabet.size() - 1);
    std::string value(settingLength(secret.setting), '\0');
    for (char& character : value) {
        character = secret.alphabet[pick(source)];
    }
    return value;
}

}  // namespace

Settings::Settings(std::filesystem::path file, Journal& journal) : path_(std::move(file)) {
    if (!std::filesystem::exists(path_)) {
        generate();
    }
    if (!load()) {
        journal.write("cannot read all of the secrets in " + path_.string());
    }
}

std::string Settings::get(LibrarySetting setting) const {
    const std::scoped_lock lock(section_);
    return values_.at(static_cast<size_t>(setting));
}

void Settings::set(LibrarySetting setting, std::string value) {
    const std::scoped_lock lock(section_);
    values_.at(static_cast<size_t>(setting)).swap(value);
}

uint32_t Settings::read(LibrarySetting setting, char* buffer, uint32_t size) const {
    const auto index = static_cast<size_t>(setting);
    if (index >= values_.size()) {
        return 0;
    }
    const std::scoped_lock lock(section_);
    values_[index].copy(buffer, size);
    return values_[index].size();
}

void Settings::generate() const {
    nlohmann::json secrets;
    for (const Secret& secret : kSecrets) {
        secrets[secret.name] = randomValue(secret);
    }
    if (!replaceFile(path_, secrets.dump(2) + '\n', kPrivateFile)) {
        throwCannot("write", path_);
    }
}

bool Settings::load() {
    const Descriptor file(path_, O_RDONLY | O_NONBLOCK);
    const std::string text = file.content(kLongestFile).value_or("");
    if (!text.empty()) {
        fchmod(file.get(), kPrivateFile);  // a copied directory may have lost the mode
    }
    const auto secrets = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    bool complete = true;
    for (const Secret& secret : kSecrets) {
        const auto value = secrets.find(secret.name);
        if (value != secrets.end() && value->is_string()) {
            set(secret.setting, value->get<std::string>());
        } else {
            complete = false;
        }
    }
    return complete;
}

}  // namespace host

uint32_t ReadLibrarySetting(LibrarySetting setting, char* buffer, uint32_t size) {
    host::System* system = host::System::current();
    return system != nullptr ? system->settings().read(setting, buffer, size) : 0;
}
