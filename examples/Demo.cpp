// A control program that heats and fills a simulated tank, and records it twice: into a CSV file
// and into a PDF document. Run it with scripts/demo.

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "VnData.h"
#include "host/Controller.h"

namespace {

// Converts the cycle count into the seconds of the simulation and of the command line.
constexpr int kCyclesPerSecond = 100;

// The type that a signal handler may write. The cyclic part reads it and stops recording as if the
// time were up, so the files are still completed.
volatile std::sig_atomic_t interrupted = 0;

struct Tank {
    REAL level = 0;
    REAL temperature = 20;
    BOOL heater = true;

    void simulate(double seconds) {
        level = static_cast<REAL>(50 + 30 * std::sin(seconds));
        // Two thresholds keep the heater from flickering: once on, it stays on until 62 is
        // reached; once off, it stays off until the temperature is below 55.
        heater = temperature < (heater ? 62 : 55);
        // In each cycle, so 23 degrees up or 8 down per second. From 20 it takes 183 cycles to
        // reach 62.
        temperature += heater ? 0.23F : -0.08F;
    }
};

// The blocks of one link, and the steps that take them through one recording.
class Log {
public:
    // Hands out addresses of its own members to the controller and the blocks, so a Log must not
    // be copied or moved afterwards.
    Log(host::Controller& controller, const std::string& name, VnDataFileTypeEnum fileType)
        : link_(controller.link(name)) {
        config_.Format.FileType = fileType;
        config_.MaxNumberOfFiles = 100;
        config_.SaveInterval = 2000;
        strcpy(config_.TimeStampPattern, "%F %T.%L");
        strcpy(config_.FileNamePattern, (name + "_%Y_%m_%d_%H_%M_%S.csv").c_str());
        strcpy(config_.Format.Header.Title, "Batch record");
        controller.declare(name + "Config", &config_, host::PvType::recorderConfiguration());

        configure_.VnLink = recorder_.VnLink = table_.VnLink = statistics_.VnLink = &link_;
        level_.VnLink = temperature_.VnLink = heater_.VnLink = &link_;
        configure_.Configuration = &config_;
        recorder_.Header = &header_;
        // Has to be the name that run() gives to addFileDevice(); the PV names below must match
        // its declare() calls in the same way.
        recorder_.DeviceName = "Files";
        recorder_.SamplingTime = 100;

        level_.PVName = "level";
        level_.Description = "Level";
        level_.Unit = "%";
        temperature_.PVName = "temperature";
        temperature_.Description = "Temperature";
        temperature_.Unit = "°C";
        temperature_.LowerLimit = 5;
        // Below the 62 at which the heater switches off, so the demo exceeds this limit again and
        // again.
        temperature_.UpperLimit = 60;
        heater_.PVName = "heater";
        heater_.Description = "Heater";

        table_.UISetup = VnDataTableUISetupInitial();
        table_.UISetup.ValueListSize = 5;
        table_.UIConnect = &tableScreen_;
        statistics_.UISetup = VnDataStatisticsUISetupInitial();
        statistics_.UIConnect = &statisticsScreen_;
    }

    // Moves the step on from the outputs of the previous cycle, derives the Enable inputs from it
    // and then calls the blocks. They are called in every step, even when disabled, because a
    // block can react to a falling Enable only in a call.
    void cyclic(bool record) {
        advance(record);
        configure_.Enable = step_ == Step::Configure;
        recorder_.Enable = step_ != Step::Restart && step_ != Step::Off;
        // Relies on the order of Step. Off is last and would pass the first comparison, so it is
        // excluded separately.
        level_.Enable = temperature_.Enable = heater_.Enable = table_.Enable = statistics_.Enable =
            step_ >= Step::Register && step_ != Step::Off;

        VnDataRecorderConfig(&configure_);
        VnDataRecorder(&recorder_);
        VnDataRegPar(&level_);
        VnDataRegParLimits(&temperature_);
        VnDataRegPar(&heater_);
        VnDataTableUI(&table_);
        VnDataStatisticsUI(&statistics_);
    }

    bool hasFailed() const { return recorder_.Error || configure_.Error; }
    bool isRecording() const { return recorder_.Recording; }
    bool isSaved() const { return step_ == Step::Saved; }
    const VnDataRecorderInfoType& info() const { return recorder_.Info; }
    void switchOff() { step_ = Step::Off; }

    void printScreens() const {
        const VnDataTableType& table = tableScreen_.Table;
        std::printf("\n%-28s%12s%12s%12s\n", "Table screen", table.PV[0].Description,
                    table.PV[1].Description, table.PV[2].Description);
        // The first empty time stamp ends the rows, as an empty name ends the statistics below.
        for (int row = 0; table.TimeStamp[row][0] != '\0'; ++row) {
            std::printf("%3u  %s%12.2f%12.2f%12.0f\n", table.Index[row], table.TimeStamp[row],
                        table.PV[0].Value[row], table.PV[1].Value[row], table.PV[2].Value[row]);
        }
        std::printf("\n%-28s%12s%12s%12s\n", "Statistics screen", "Minimum", "Maximum", "Mean");
        for (const auto* pv = statisticsScreen_.Table.Data; pv->Name[0] != '\0'; ++pv) {
            std::printf("     %-23s%12.2f%12.2f%12.2f %s\n", pv->Description, pv->Minimum,
                        pv->Maximum, pv->Mean, pv->Unit);
        }
    }

private:
    // The order matters: nextStepIf() goes to the next value, and cyclic() compares with Register.
    // Saved has no way on in advance(), and only switchOff() leads to Off.
    enum class Step { Configure, Restart, Register, Record, Saved, Off };

    void advance(bool record) {
        if (step_ == Step::Configure) {
            // The recorder creates the link's configuration, so it has to be active first.
            configure_.Save = recorder_.Active;
            nextStepIf(configure_.CommandDone);
        } else if (step_ == Step::Restart) {
            // A recorder takes up the file type when it is enabled.
            nextStepIf(!recorder_.Active);
        } else if (step_ == Step::Register) {
            // Level, temperature and heater; a further PV needs a higher number here.
            nextStepIf(recorder_.Info.RegisteredPVCount == 3);
        } else if (step_ == Step::Record) {
            // Recording stays TRUE until the last sample is in a file.
            nextStepIf(!record && !recorder_.Record && !recorder_.Recording);
            // Set after the test, so in the cycle in which record falls the test still sees the
            // old TRUE. The step therefore ends only after the recorder was called with FALSE. If
            // record is already FALSE on arrival and nothing is being recorded, the step ends at
            // once.
            recorder_.Record = record;
        }
    }

    void nextStepIf(bool done) { step_ = static_cast<Step>(static_cast<int>(step_) + done); }

    Step step_ = Step::Configure;
    VnComIdentType link_;
    VnDataRecorderConfigType config_ = VnDataRecorderConfigInitial();
    VnDataRecorderHeaderType header_{"Tank 1", "Heating and filling"};
    VnDataTableUIConnectType tableScreen_ = VnDataTableUIConnectInitial();
    VnDataStatisticsUIConnectType statisticsScreen_{};

    // The struct keyword is needed because a function of the same name hides the type.
    struct VnDataRecorderConfig configure_ {};
    struct VnDataRecorder recorder_ {};
    struct VnDataRegPar level_ {};
    struct VnDataRegParLimits temperature_ {};
    struct VnDataRegPar heater_ {};
    struct VnDataTableUI table_ {};
    struct VnDataStatisticsUI statistics_ {};
};

void run(const std::filesystem::path& directory, int seconds) {
    // The init part.
    host::Controller controller({.directory = directory});
    controller.load(VNDATA_MODULE);
    const std::filesystem::path files = controller.addFileDevice("Files");
    Tank tank;
    controller.declare("level", &tank.level, IecTypeEnum::Real);
    controller.declare("temperature", &tank.temperature, IecTypeEnum::Real);
    controller.declare("heater", &tank.heater, IecTypeEnum::Bool);
    Log csv(controller, "Trend", vnDATA_FILE_TYPE_CSV);
    Log pdf(controller, "Report", vnDATA_FILE_TYPE_PDF);

    // The cyclic part.
    int cycles = 0;
    // Simulates once for both logs, so the two files record the same tank.
    const auto cyclic = [&] {
        tank.simulate(static_cast<double>(++cycles) / kCyclesPerSecond);
        // With 10 seconds, TRUE for cycles 1 to 1000, which include the steps before recording.
        // With 0 or less it is never TRUE, and the logs reach Saved without a recording.
        const bool record = cycles <= seconds * kCyclesPerSecond && interrupted == 0;
        csv.cyclic(record);
        pdf.cyclic(record);
    };

    while (!(csv.isSaved() && pdf.isSaved()) && !csv.hasFailed() && !pdf.hasFailed()) {
        controller.cycle(cyclic);
        if (csv.isRecording() && cycles % kCyclesPerSecond == 0) {
            std::printf("%3d s  %4u samples  %5.1f °C%s\n", cycles / kCyclesPerSecond,
                        csv.info().TotalSamples, tank.temperature,
                        csv.info().ValueOutsideLimits ? "  above its limit" : "");
            std::fflush(stdout);
        }
    }
    // Taken before the switch-off, whose cycles may change the outputs that it reads.
    const bool hasFailed = csv.hasFailed() || pdf.hasFailed();
    if (!hasFailed) {
        csv.printScreens();
    }

    // Disables the blocks and gives them three cycles, each with its background work, while the
    // tank and the logs that they point to still exist. A failure is reported only after that.
    csv.switchOff();
    pdf.switchOff();
    for (int i = 0; i < 3; ++i) {
        controller.cycle(cyclic);
        controller.finishBackground();
    }
    if (hasFailed) {
        throw std::runtime_error("recording failed; see " + (directory / "events.log").string());
    }
    std::printf("\nThe CSV and PDF files are in %s\n", files.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demo DIRECTORY SECONDS\n");
        return EXIT_FAILURE;
    }
    std::signal(SIGINT, [](int /*signal*/) { interrupted = 1; });
    try {
        // Text that is not a number gives 0 seconds.
        run(argv[1], std::atoi(argv[2]));
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
