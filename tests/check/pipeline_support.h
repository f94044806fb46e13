// Shared by the pipeline and worker tests: a recorder of posted window messages, fast
// stand-in steps, and inventory documents for the stand-in powershell.exe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "check/pipeline.h"
#include "platform/window_messages.h"

struct postedMessage {
    uint32_t message;
    uintptr_t wParam;
};

// Records what the code under test posts, from any thread.
class postRecorder {
  public:
    postRecorder() {
        std::lock_guard guard(mutex());
        log().clear();
        setPostObserver(&record);
    }
    ~postRecorder() { setPostObserver(nullptr); }
    std::vector<postedMessage> messages() const {
        std::lock_guard guard(mutex());
        return log();
    }

  private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<postedMessage>& log() {
        static std::vector<postedMessage> l;
        return l;
    }
    static void record(windowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
        std::lock_guard guard(mutex());
        log().push_back({message, wParam});
    }
};

inline double fastCpu() {
    return 12.5;
}
inline double fastMemory() {
    return 9.75;
}
inline auto fastDisk() -> decltype(diskBenchmark()) {
    return {850.0, 2100.0};
}
inline cpuVectorResult fastCpuVector() {
    return {96.5, "AVX"};
}

// A graphics card test that measured a device without DirectML, at once and without a child.
inline gpuTestOutcome fastGpu(const std::optional<pciIds>&) {
    gpuTestOutcome outcome;
    outcome.GFLOPS = 1234.5;
    outcome.FeatureLevel = "12_1";
    outcome.ShaderModel = "6_6";
    outcome.DirectMLError = "not asked in this test";
    return outcome;
}

inline scanSteps fastSteps() {
    scanSteps steps;
    steps.gpu = fastGpu;
    steps.cpu = fastCpu;
    steps.cpuVector = fastCpuVector;
    steps.memory = fastMemory;
    steps.disk = fastDisk;
    return steps;
}

inline std::string diskTestFile() {
    return diskTestPath();
}

inline const char* const windows11Document =
    R"j({"OS":{"Caption":"Microsoft Windows 11 Pro","Version":"10.0.22631","OSArchitecture":"64-bit",)j"
    R"j("BuildNumber":"22631","FreePhysicalMemory":20971520,"TotalVisibleMemorySize":33554432},)j"
    R"j("CPU":{"Name":"AMD Ryzen 9 7950X 16-Core Processor","Cores":16,"Threads":32,"MaxClockMHz":4501},)j"
    R"j("GPUs":[{"Name":"AMD Radeon(TM) Graphics","AdapterRAM":536870912,"DriverVersion":"31.0.21912.14",)j"
    R"j("DriverDate":"20240101000000.000000-000","PNPDeviceID":"PCI\\VEN_1002","Status":"OK"}],)j"
    R"j("Disk":{"DeviceID":"C:","FreeSpace":536870912000,"Size":1000204886016},)j"
    R"j("NPUs":[{"Name":"AMD IPU Device (NPU)","Status":"OK"}]})j";
