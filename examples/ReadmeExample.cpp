// The control program of README.md: records one PV into a CSV file for two seconds.

#include <cstdio>

#include "VnData.h"
#include "host/Controller.h"

int main(int argc, char** argv) {
    // The init part: a controller with a file device and one PV.
    const char* directory = argc > 1 ? argv[1] : "readme-example";
    host::Controller controller({.directory = directory});
    controller.load(VNDATA_MODULE);
    controller.addFileDevice("Files");
    REAL temperature = 20;
    controller.declare("temperature", &temperature, IecTypeEnum::Real);

    VnComIdentType link = controller.link("Oven");
    VnDataRecorderHeaderType header{"Oven 1", "Heating up"};
    struct VnDataRecorder recorder {};
    recorder.VnLink = &link;
    recorder.Header = &header;
    recorder.DeviceName = "Files";
    recorder.SamplingTime = 100;  // ms
    struct VnDataRegPar pv {};
    pv.VnLink = &link;
    pv.PVName = "temperature";
    pv.Unit = "°C";

    // The cyclic part, every 10 ms: record for 200 cycles, then switch off once all is saved.
    // While a block is set up or torn down, its commands and outputs are the library's.
    int cycles = 0;
    bool isDone = false;
    do {
        controller.cycle([&] {
            temperature += 0.1F;
            if (recorder.Enable && recorder.Active) {
                cycles += recorder.Recording ? 1 : 0;
                isDone = cycles >= 200 && !recorder.Recording;
                recorder.Record = recorder.Info.RegisteredPVCount == 1 && cycles < 200;
            }
            recorder.Enable = pv.Enable = !isDone;
            VnDataRecorder(&recorder);
            VnDataRegPar(&pv);
        });
        if (recorder.Error || pv.Error) {
            std::fprintf(stderr, "failed: 0x%08X 0x%08X\n",
                         static_cast<unsigned>(recorder.StatusID),
                         static_cast<unsigned>(pv.StatusID));
            return 1;
        }
    } while (recorder.Active || pv.Active || !isDone);
    std::printf("The CSV file is in %s/files\n", directory);
}
