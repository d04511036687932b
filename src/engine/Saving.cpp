// The recorder's saves and exports: decided in the cyclic task, carried out in the background.

#include <mutex>

#include "_Shared/logging/Log.h"
#include "_Shared/services/Com.h"
#include "engine/AsyncCaller.h"
#include "engine/DataRecorder.h"
#include "engine/buffers/Fifo.h"
#include "storage/files/FileUtilities.h"

namespace vorn::VnData {
namespace {

// The block may act on the result at once, so this is the last that a job does.
void report(IAsyncResult& result, Status status) {
    status == 0 ? result.completed() : result.failed(status);
}

Status asBlockStatus(Status conversion) {
    return conversion == 0 ? vnDATA_NO_ERROR : vnDATA_ERR_FILE_SYSTEM;
}

}  // namespace

bool DataRecorder::convertPending() {
    return files_->writesPdf() && files_->intermediateWriter().holdsFiles();
}

Status DataRecorder::saveValues(IAsyncResult* result, bool isExport) {
    if (const Status status = checkSecrets_(false); status < 0) {
        return status;
    }
    if (device_.empty()) {
        return vnDATA_ERR_INVALID_FILE_DEV;
    }
    if (!result->started()) {
        return Code::kCallAgain;
    }
    takeHeaderValues_();
    post_(std::make_unique<AsyncCaller::InstanceWithoutParamObj<DataRecorder>>(
        *this, isExport ? &DataRecorder::exportIdle_ : &DataRecorder::saveIdle_, result));
    return 0;
}

void DataRecorder::post_(std::unique_ptr<IFunction> call) {
    if (IComService* com = vornCom::get()) {
        com->runFunction(call.release(), nullptr, /*owns=*/true, 0);
    }
}

void DataRecorder::saveIdle_(IAsyncResult* result) {
    report(*result, save_(*adoptSettings_()));
}

void DataRecorder::exportIdle_(IAsyncResult* result) {
    const auto settings = adoptSettings_();
    Fifo<Value> noRows(nullptr, 0);
    const Status status = write_(holdsOtherColumns_ ? noRows : *recordBuffer_,
                                 files_->exportWriter(), *settings, true);
    report(*result, status < 0 ? status : asBlockStatus(files_->convert(true, true)));
}

// The PVs that a document's header shows are read here, in the cyclic task, as the save that may
// make the document begins; the program does not write them meanwhile. They are looked up again
// only when the header rows have changed.
void DataRecorder::takeHeaderValues_() {
    if (configuration_->fileFormat() == vnDATA_FILE_TYPE_CSV ||
        configuration_->headerType() == vnDATA_HEADER_STANDARD) {
        return;
    }
    std::shared_ptr<const HeaderValues> values = headerReader_.read(configuration_->rows());
    const std::scoped_lock lock(mutex_());
    headerValues_.swap(values);
}

std::shared_ptr<const SaveSettings> DataRecorder::adoptSettings_() {
    std::unique_lock lock(mutex_());
    auto settings = settings_;
    auto values = headerValues_;
    lock.unlock();
    deviceInUse_ = settings->device;
    files_->setHeaderValues(values);
    return settings;
}

Status DataRecorder::save_(const SaveSettings& settings) {
    const Status leftOver = setApartWaitingFiles_(settings);
    if (isError(leftOver)) {
        return leftOver;
    }
    const bool hasRows = getCurrentBufferEntries() > 0;
    if (hasRows) {
        if (const Status status = write_(*recordBuffer_, files_->saveWriter(), settings, false)) {
            return status;
        }
    } else if (files_->writesPdf()) {
        items_->handOver().prepareHeadings(files_->saveWriter(), settings, true);
    }
    const Status conversion = files_->convert(false, !ratingState_.isRecording);
    concludeSave_(hasRows);
    return conversion != 0 ? asBlockStatus(conversion) : leftOver;
}

Status DataRecorder::write_(IFifo<Value>& buffer, IStorageWriter& writer,
                            const SaveSettings& settings, bool keep) {
    const Status status = items_->bufferToStorageSingle(buffer, writer, settings, keep);
    if (FileUtilities::report(status, info_) >= 0) {
        return 0;
    }
    return status == Code::kUnknownDevice ? vnDATA_ERR_INVALID_FILE_DEV : vnDATA_ERR_FILE_SYSTEM;
}

// Intermediate files from before a restart may hold rows of other columns than are registered
// now, or wait where a recorder of CSV files is set up. Before any new row is saved they all get
// documents of their own: under the descriptions of the columns if they are these, else under
// numbered headings. A CSV recorder that cannot make them, for want of the document service or of
// the key phrase, says where the rows wait, once each recording, and goes on saving.
Status DataRecorder::setApartWaitingFiles_(const SaveSettings& settings) {
    std::unique_lock lock(mutex_());
    const uint32_t columns = columns_().fingerprint();
    const bool areOthers = filesColumns_ != columns;
    lock.unlock();

    IStorageWriter& waiting = files_->waitingFiles();
    const bool isLeft = !files_->writesPdf();
    if (waiting.holdsFiles() && (areOthers || isLeft) &&
        (!isLeft || triesLeftFiles_.exchange(false))) {
        if (isLeft) {
            configuration_->readPasswords();
        }
        items_->handOver().prepareHeadings(files_->documentWriter(), settings, !areOthers);
        // A document takes only so much text, and each takes at least the oldest file.
        Status conversion = 0;
        while (conversion == 0 && waiting.holdsFiles()) {
            conversion = files_->convertWaiting();
        }
        if (conversion != 0) {
            if (!isLeft) {
                return asBlockStatus(conversion);
            }
            reportWaitingFiles_();
            return Code::kRowsWaitInFiles;
        }
    }
    if (!waiting.holdsFiles()) {
        lock.lock();
        filesColumns_ = columns;
        markFilesOfOtherColumns_(false);
    }
    return 0;
}

void DataRecorder::reportWaitingFiles_() {
    constexpr size_t kMostNamed = 8;
    const std::vector<std::string>& names = files_->waitingFiles().names();
    const Log::EventRef event = Log::event(Code::kRowsWaitInFiles, info_.registry);
    event.with(static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < std::min(names.size(), kMostNamed); ++i) {
        event.with(names[i].c_str());
    }
    event.send();
}

void DataRecorder::concludeSave_(bool wroteRows) {
    const std::scoped_lock lock(mutex_());
    ownFilesWait_ = (ownFilesWait_ || wroteRows) && convertPending();
    if (header_ != nullptr) {
        header_->fileNumber = files_->saveWriter().getFileNumber();
        setIntermediateFiles(*header_, files_->intermediateWriter().getFileNumber());
    }
    if (files_->saveWriter().isFull()) {
        recordBuffer_->clear();
        holdsOtherColumns_ = false;
        stop();
    }
}

}  // namespace vorn::VnData
