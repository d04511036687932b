#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "host/os/Faults.h"
#include "host/os/Settings.h"
#include "host/os/System.h"
#include "host/services/Diagnostics.h"
#include "host/services/Services.h"
#include "storage/FileConcept.h"
#include "tests/support/LibraryTest.h"
#include "tests/support/RecorderSettings.h"

namespace test {

using vorn::Status;
using vorn::VnData::FileConcept;
using vorn::VnData::IStorageWriter;
using Names = std::vector<std::string>;

// The settings that the file side reads.
using Settings = RecorderSettings;

// The file side of one recorder on the device "Disk" of a stepped controller, as the recorder
// builds it, with a power-fail-safe header that outlives restarts of the controller.
class StorageTest : public testing::Test {
protected:
    StorageTest() { start(); }
    ~StorageTest() override { stop(); }

    // Builds the file side anew, as a recorder does when it is registered, and starts from where
    // the header says the last run got to.
    FileConcept& build() {
        sides_.reset();
        sides_.emplace(settings, info, &header, device);
        FileConcept& side = sides_->side;
        side.saveWriter().reset(settings.ring);
        side.exportWriter().reset(false);
        side.saveWriter().setFileNumber(header.fileNumber);
        side.intermediateWriter().setFileNumber(header.intermediateFileNumber);
        return side;
    }

    FileConcept& side() { return sides_->side; }

    // A warm restart: the files and the header stay.
    void restart() {
        stop();
        start();
    }

    // Hands over a save, as the engine does, and converts as it does after one.
    Status save(const std::string& rows, bool force = false) {
        IStorageWriter& writer = sides_->side.saveWriter();
        writer.prepare(rows, headerBlock, descriptions);
        const Status status = writer.write();
        if (status != 0) {
            return status;
        }
        const Status conversion = sides_->side.convert(false, force);
        header.fileNumber = writer.getFileNumber();
        header.intermediateFileNumber = sides_->side.intermediateWriter().getFileNumber();
        return conversion;
    }

    // Data lines that all differ: a time stamp and `columns` - 1 values.
    static std::string rows(int first, int count, int columns = 3) {
        std::string text;
        for (int row = first; row < first + count; ++row) {
            text += "2024 03 07 05:04:" + std::to_string(10000 + row) + ';';
            for (int column = 1; column < columns; ++column) {
                text += std::to_string(row) + '.' + std::to_string(column) + ';';
            }
            text += "\r\n";
        }
        return text;
    }

    Names filesOnDisk() const { return filesIn(files); }

    // For a new series of files.
    void clearDevice() {
        std::filesystem::remove_all(files);
        std::filesystem::create_directory(files);
        header = {};
    }

    host::Faults& faults() { return controller->system().faults(); }
    host::Settings& secrets() { return controller->system().settings(); }
    host::Diagnostics& events() { return controller->services().diagnostics(); }
    host::Services& services() { return controller->services(); }

    TemporaryDirectory directory;
    std::optional<host::Controller> controller;
    std::optional<StartedLibrary> library;
    std::filesystem::path files;
    vorn::VnData::InfoProvider info;
    vorn::VnData::Header header{};
    std::string device = "Disk";
    Settings settings;
    std::string headerBlock = "sep=;\r\nPress 4\r\nNight shift\r\n\r\n";
    std::string descriptions = "Timestamp;Speed;Torque;\r\n";

private:
    struct Sides {
        Sides(Settings& settings, vorn::VnData::InfoProvider& info, vorn::VnData::Header* header,
              const std::string& device)
            : side(settings, info, header, device, mutex, changes) {}
        KZ::Core::Mutex mutex;
        std::atomic<uint32_t> changes = 0;
        FileConcept side;
    };

    void start() {
        controller.emplace(steppedOptions(directory.path()));
        library.emplace();
        files = controller->addFileDevice("Disk");
        registry_ = vorn::serviceCast<vorn::IRegistry>(controller->link("Line").Internal[0]);
        info.name = "DataRecorder";
        info.registry = registry_.get();
    }

    void stop() {
        sides_.reset();
        registry_ = nullptr;
        library.reset();
        controller.reset();
    }

    Tevik::Pointer<vorn::IRegistry> registry_;
    std::optional<Sides> sides_;
};

}  // namespace test
