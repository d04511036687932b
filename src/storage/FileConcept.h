#pragma once

#include <memory>

#include "model/Header.h"
#include "storage/IStorageWriter.h"
#include "storage/configuration/IRecorderConfiguration.h"
#include "storage/files/Destination.h"
#include "storage/pdf/HeaderValues.h"

namespace vorn::VnData {

// The file side of one recorder: its writers in their three roles. The file type that it is built
// with stays in force, whatever the configuration says later.
class FileConcept {
public:
    // Takes over the files from before a restart, by the numbers in `header` if there is one, and
    // corrects those. The other arguments must outlive the object; the writers count their changes
    // in `changes`. For the background.
    FileConcept(const IRecorderConfiguration& configuration, InfoProvider& info, Header* header,
                const std::string& device, KZ::Core::Mutex& mutex, std::atomic<uint32_t>& changes);

    // A file side of the caller's own writers, which converts nothing.
    FileConcept(IStorageWriter& saveWriter, IStorageWriter& exportWriter);
    ~FileConcept();

    // To follow a save or an export, in the background; see PdfFile::convert().
    Status convert(bool isExport, bool force);

    bool writesPdf() const { return intermediateWriter_ != saveWriter_; }

    IStorageWriter& saveWriter() { return *saveWriter_; }
    IStorageWriter& exportWriter() { return *exportWriter_; }

    // Holds the files that wait for conversion; for CSV it is the save writer.
    IStorageWriter& intermediateWriter() { return *intermediateWriter_; }

    // Whatever the file type: holds the intermediate files that wait, also those that a recorder
    // of the other file type left, and makes documents of them.
    IStorageWriter& waitingFiles();
    IStorageWriter& documentWriter();

    // Makes a document of all that waitingFiles() holds, with the headings prepared last on
    // documentWriter(). For the background.
    Status convertWaiting();

    // For values in the headers of documents, those of exports excepted.
    void setDisplayService(IDisplayService* service);

    // The values that the headers of the next documents show. For the background.
    void setHeaderValues(const std::shared_ptr<const HeaderValues>& values);

private:
    struct Writers;

    std::unique_ptr<Writers> writers_;
    IStorageWriter* saveWriter_;
    IStorageWriter* intermediateWriter_;
    IStorageWriter* exportWriter_;
};

}  // namespace vorn::VnData
