// Power cuts: a child process records with a power-fail-safe buffer and is killed at random
// moments, then started again on the same directory, hundreds of times. Whatever the moment, every
// sample whose block call had returned reaches a file, whole and in order.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/system/Sweep.h"

namespace test {
namespace {

// Sample counters are unique over the sweep: each life counts from its own hundred thousand.
constexpr DINT kCountersPerLife = 100000;

// The longest that a life may take before the parent counts it as hung.
constexpr int kPatienceMs = 60000;

void setUp(Rig& rig, VnDataFileTypeEnum type) {
    rig.config.Format.FileType = type;
    rig.config.PowerFailSafe = true;
    rig.config.SaveInterval = 2000;
    rig.config.MaxFileSize = 4;
    rig.config.MaxNumberOfFiles = 10000;
}

// How one life of the child ends: at its nth call to the host's files, directories, data objects
// and documents, or when the parent has seen so many samples. Until then it records in rounds.
struct Life {
    uint64_t cutAtCall;
    int cutAfterSamples;
    int roundCycles;
};

// The child: tells the parent through `pipe` each sample whose block call has returned.
[[noreturn]] void live(const std::filesystem::path& directory, VnDataFileTypeEnum type,
                       const Life& life, DINT firstCounter, int pipe) {
    auto* rig = new MirroredRig(steppedOptions(directory));  // a power cut frees nothing
    setUp(*rig, type);
    uint64_t calls = 0;
    if (life.cutAtCall > 0) {
        rig->faults().beforeCall([&](const char* /*name*/) {
            if (++calls == life.cutAtCall) {
                kill(getpid(), SIGKILL);
            }
        });
    }
    rig->enable();
    rig->counter = firstCounter;
    for (int round = 0; round < 2; ++round) {
        rig->recorder.Record = true;
        for (int cycle = 0; cycle < life.roundCycles; ++cycle) {
            const UDINT before = rig->recorder.Info.TotalSamples;
            rig->call();
            if (rig->recorder.Info.TotalSamples == before + 1 && !rig->recorder.Error) {
                if (write(pipe, &rig->counter, sizeof rig->counter) != sizeof rig->counter) {
                    _exit(2);
                }
            }
            rig->controller.finishBackground();
        }
        rig->recorder.Record = false;
        for (int cycle = 0; cycle < 1000 && (rig->recorder.Recording || rig->recorder.CommandBusy);
             ++cycle) {
            rig->run();
        }
    }
    _exit(0);
}

class PowerCutTest : public testing::TestWithParam<VnDataFileTypeEnum> {
protected:
    // Runs one life in a child process, and adds the samples that it accepted.
    testing::AssertionResult liveOnce(const Life& life, DINT firstCounter) {
        int ends[2];
        if (pipe(ends) != 0) {
            return testing::AssertionFailure() << "no pipe";
        }
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            live(directory.path(), GetParam(), life, firstCounter, ends[1]);
        }
        close(ends[1]);
        int seen = 0;
        bool hung = false;
        for (pollfd wait{ends[0], POLLIN, 0};;) {
            if (poll(&wait, 1, kPatienceMs) <= 0) {
                hung = true;
                kill(child, SIGKILL);
                break;
            }
            DINT counter;
            if (read(ends[0], &counter, sizeof counter) != sizeof counter) {
                break;
            }
            accepted.push_back(counter);
            if (++seen == life.cutAfterSamples) {
                kill(child, SIGKILL);
            }
        }
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (hung) {
            return testing::AssertionFailure() << "the child hung";
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            return testing::AssertionFailure() << "the child failed with " << WEXITSTATUS(status);
        }
        cuts += WIFSIGNALED(status) ? 1 : 0;
        if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) {
            return testing::AssertionFailure() << "the child died of signal " << WTERMSIG(status);
        }
        return testing::AssertionSuccess();
    }

    TemporaryDirectory directory;
    std::vector<int> accepted;
    int cuts = 0;  // the others ended their rounds before their moment came
};

TEST_P(PowerCutTest, EveryAcceptedSampleSurvivesEveryCut) {
    const Sweep sweep(GetParam() == vnDATA_FILE_TYPE_CSV ? 300 : 200);
    std::minstd_rand random(sweep.seed());
    const auto upTo = [&](int most) { return static_cast<int>(random() % most) + 1; };

    // A life takes some tens of calls of the host for its start and each save, and hundreds for
    // each document.
    int lives = 0;
    for (int life = 1; life <= sweep.steps() && !sweep.timeIsUp(); ++life) {
        const bool cutsItself = upTo(3) > 1;
        const Life plan{cutsItself ? static_cast<uint64_t>(upTo(150)) : 0,
                        cutsItself ? 0 : upTo(600), upTo(500)};
        ASSERT_TRUE(liveOnce(plan, life * kCountersPerLife))
            << "in life " << life << "; repeat with " << sweep.repeat();
        ++lives;
    }

    // Started once more, the recorder saves and converts all that is left.
    MirroredRig rig(steppedOptions(directory.path()));
    setUp(rig, GetParam());
    rig.enable();
    rig.start();
    rig.counter = (lives + 1) * kCountersPerLife;
    for (int cycle = 0; cycle < 3; ++cycle) {
        const UDINT before = rig.recorder.Info.TotalSamples;
        rig.run();
        EXPECT_EQ(rig.recorder.Info.TotalSamples, before + 1);
        accepted.push_back(rig.counter);
    }
    rig.stop();
    EXPECT_EQ(rig.recorder.StatusID, 0);

    if (GetParam() == vnDATA_FILE_TYPE_PDF) {
        EXPECT_THAT(intermediateFiles(rig.files), testing::IsEmpty());
    }
    const std::vector<int> found = countersOnDevice(rig.files, GetParam());
    std::cout << lives << " lives, " << cuts << " cut, " << accepted.size() << " accepted samples, "
              << found.size() << " rows\n";
    EXPECT_EQ(checkRows(found, accepted, cuts, cuts), "") << "repeat with " << sweep.repeat();
}

INSTANTIATE_TEST_SUITE_P(Both, PowerCutTest, bothFileTypes(), fileTypeName);

}  // namespace
}  // namespace test
