#include "host/services/Dump.h"

namespace host {

namespace {

class TextWriter final : public vorn::IDataWriter {
public:
    const std::string& text() const { return text_; }

    void beginNode(const char* name) override {
        writeLine(name);
        ++depth_;
    }
    void endNode() override { depth_ -= depth_ > 0 ? 1 : 0; }
    void writeString(const char* key, const char* text) override {
        writeLine(std::string(key) + ": " + text);
    }
    void writeSigned(const char* key, int32_t number) override {
        writeString(key, std::to_string(number).c_str());
    }
    void writeUnsigned(const char* key, uintptr_t number) override {
        writeString(key, std::to_string(number).c_str());
    }

private:
    void writeLine(const std::string& line) { text_ += std::string(2 * depth_, ' ') + line + '\n'; }

    std::string text_;
    size_t depth_ = 0;
};

}  // namespace

std::string dumpOf(vorn::IService& service) {
    TextWriter writer;
    service.dumpInfo(writer);
    return writer.text();
}

}  // namespace host
