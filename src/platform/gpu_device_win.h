// The graphics card test's device and what hangs off it, shared by the compute shader
// (gpu_compute_win.cpp) and the DirectML operators (gpu_operators_win.cpp).
#pragma once

// The Windows convention for methods that return a structure (GetCPUDescriptorHandleForHeapStart
// and the like): without it the tool chain's d3d12.h declares them the GCC way, and the call
// crashes or returns garbage. Before the first include of d3d12.h, in every file that uses it.
#define WIDL_EXPLICIT_AGGREGATE_RETURNS

#include <windows.h>

#include <d3d12.h>
#include <dxgi1_4.h>

#include <string>

#include "platform/com_ref.h"
#include "platform/directml_win.h"
#include "platform/system_library.h"

struct gpuDevice {
    void* dxgiLibrary = nullptr;
    void* d3d12Library = nullptr;
    void* directMLLibrary = nullptr;
    comRef<ID3D12Device> device;
    comRef<IDMLDevice> directML; // set by createDirectMLDevice
    // Made by the first run and kept: compiling the shader is the slow part on some drivers.
    comRef<ID3D12RootSignature> signature;
    comRef<ID3D12PipelineState> pipeline;
    // The DirectML operators' descriptor heap (gpu_operators_win.cpp), kept from one to the next.
    comRef<ID3D12DescriptorHeap> operatorHeap;
    UINT operatorHeapSize = 0;

    gpuDevice() = default;
    gpuDevice(const gpuDevice&) = delete;
    gpuDevice& operator=(const gpuDevice&) = delete;
    // The interfaces go before the libraries that implement them.
    ~gpuDevice() {
        operatorHeap.reset();
        pipeline.reset();
        signature.reset();
        directML.reset();
        device.reset();
        freeSystemLibrary(directMLLibrary);
        freeSystemLibrary(d3d12Library);
        freeSystemLibrary(dxgiLibrary);
    }
};

// "<call> failed (0x…)".
std::string hresultText(const char* call, HRESULT result);
