/*
 * Splits a recording between a forked child and its parent, joined by a pipe. The child records in
 * two rounds and writes one DINT for each sample taken without an error, and a zero after a round
 * that stopped without one. The parent collects these counters until the pipe closes, kills the
 * child if the plan asks for it, and then judges its exit status.
 */
#include "tests/system/Lives.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

constexpr DINT kConfirmed = 0;  // no sample's counter

// The longest that a life may take before the parent counts it as hung.
constexpr int kPatienceMs = 60000;

}  // namespace

void recordInRounds(MirroredRig& rig, const Cut& cut, DINT firstCounter, int pipe) {
    const auto tell = [&](DINT value) {
        if (write(pipe, &value, sizeof value) != sizeof value) {
            _exit(2);
        }
    };
    uint64_t calls = 0;
    if (cut.atCall > 0) {
        // The hook runs before the host does the call, so the nth call itself never takes place.
        // SIGKILL cannot be caught, so no destructor or flush softens the cut.
        rig.faults().beforeCall([&](const char* /*name*/) {
            if (++calls == cut.atCall) {
                kill(getpid(), SIGKILL);
            }
        });
    }
    rig.enable();
    rig.counter = firstCounter;
    for (int round = 0; round < 2; ++round) {
        rig.recorder.Record = true;
        for (int cycle = 0; cycle < cut.roundCycles; ++cycle) {
            const UDINT before = rig.recorder.Info.TotalSamples;
            rig.call();
            // The sample is told before finishBackground(), so a cut can also fall between its
            // acceptance and the background's work.
            if (rig.recorder.Info.TotalSamples == before + 1 && !rig.recorder.Error) {
                tell(rig.counter);
            }
            rig.controller.finishBackground();
        }
        rig.recorder.Record = false;
        for (int cycle = 0; cycle < 1000 && (rig.recorder.Recording || rig.recorder.CommandBusy);
             ++cycle) {
            rig.run();
        }
        if (!rig.recorder.Recording && !rig.recorder.Error) {
            tell(kConfirmed);
        }
    }
    _exit(0);
}

testing::AssertionResult Lives::runLife(const std::function<void(int pipe)>& live, const Cut& cut,
                                        bool keepsRows) {
    int ends[2];
    if (pipe(ends) != 0) {
        return testing::AssertionFailure() << "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        live(ends[1]);
        _exit(2);
    }
    // While the parent held this end open, read() would never report the end of the pipe after the
    // child's death.
    close(ends[1]);
    std::vector<int> tentative;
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
        if (counter == kConfirmed) {
            accepted.insert(accepted.end(), tentative.begin(), tentative.end());
            tentative.clear();
            continue;
        }
        (keepsRows ? accepted : tentative).push_back(counter);
        // The loop reads on after the kill, since samples already in the pipe were told and must
        // count.
        if (++seen == cut.afterSamples) {
            kill(child, SIGKILL);
        }
    }
    close(ends[0]);
    unconfirmed += static_cast<int>(tentative.size());
    int status = 0;
    waitpid(child, &status, 0);
    // Checked first, because a hung child also died of SIGKILL and would pass for a planned cut.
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

}  // namespace test
