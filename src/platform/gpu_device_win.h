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

#include <cstdint>
#include <string>

#include "platform/com_ref.h"
#include "platform/directml_win.h"
#include "platform/scoped_handle_win.h"
#include "platform/system_library.h"

// The queue, allocator, list and fence of a device, made once: record into the open list, then
// submitAndWait, again. Both the compute shader and the DirectML operators use it.
struct gpuSubmission {
    ID3D12Device* device = nullptr;
    comRef<ID3D12CommandQueue> queue;
    comRef<ID3D12CommandAllocator> allocator;
    comRef<ID3D12GraphicsCommandList> list;
    comRef<ID3D12Fence> fence;
    uint64_t fenceValue = 0;
    scopedHandle done;
};

struct gpuDevice {
    void* dxgiLibrary = nullptr;
    void* d3d12Library = nullptr;
    void* directMLLibrary = nullptr;
    comRef<ID3D12Device> device;
    comRef<IDMLDevice> directML; // set by createDirectMLDevice
    // Made by the first run and kept: compiling the shader is the slow part on some drivers.
    comRef<ID3D12RootSignature> signature;
    comRef<ID3D12PipelineState> pipeline;
    gpuSubmission submission; // made by the first run
    // The DirectML operators' descriptor heap (gpu_operators_win.cpp), kept from one to the next.
    comRef<ID3D12DescriptorHeap> operatorHeap;
    UINT operatorHeapSize = 0;

    gpuDevice() = default;
    gpuDevice(const gpuDevice&) = delete;
    gpuDevice& operator=(const gpuDevice&) = delete;
    // The interfaces go before the libraries that implement them.
    ~gpuDevice() {
        submission.list.reset();
        submission.allocator.reset();
        submission.fence.reset();
        submission.queue.reset();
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

// The device's submission, made the first time (an open command list on a compute queue).
std::string ensureSubmission(gpuDevice* device);
// Closes the list, runs it and waits for it, on this processor's clock; the list is open again
// afterwards. A removed device is an error with the driver's reason.
std::string submitAndWait(gpuSubmission& submission, double& seconds);

// A buffer in a heap of this type: unordered access allowed in the default heap.
std::string createBuffer(ID3D12Device* device, D3D12_HEAP_TYPE heapType, uint64_t bytes,
                         D3D12_RESOURCE_STATES state, comRef<ID3D12Resource>& buffer);
D3D12_RESOURCE_BARRIER transition(ID3D12Resource* resource, D3D12_RESOURCE_STATES from,
                                  D3D12_RESOURCE_STATES to);
// Every earlier unordered-access write finishes before any later one starts.
D3D12_RESOURCE_BARRIER unorderedAccessBarrier();

// Two timestamps around the timed work, resolved into a read-back buffer behind the data; where
// the queue has none, the fence alone times the work.
struct gpuTimestamps {
    comRef<ID3D12QueryHeap> heap;
    UINT64 frequency = 0;
};
void createTimestamps(gpuDevice* device, gpuTimestamps& timestamps);
// The seconds between the two ticks stored at `ticks`; 0 when they make no sense.
double timestampSeconds(const gpuTimestamps& timestamps, const void* ticks);
