/*
 * Holds the Direct3D 12 groundwork for running compute work: a reusable queue, command list and
 * fence, buffers, barriers and timestamps. A caller first makes sure that the submission exists,
 * records into its open list, then submits and waits, after which the list is open again for the
 * next recording. Failures come back as texts, except that missing timestamps merely yield 0
 * seconds.
 */
#include "platform/gpu_device_win.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

std::string hresultText(const char* call, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", call, static_cast<unsigned long>(result));
    return text;
}

std::string ensureSubmission(gpuDevice* g) {
    gpuSubmission& s = g->submission;
    // A failure part way leaves the list null, so the next call goes through all the steps again.
    if (s.list.Ptr != nullptr) return {};
    ID3D12Device* device = g->device.Ptr;
    s.device = device;
    D3D12_COMMAND_QUEUE_DESC queueDesc{};
    // Queue, allocator and list must share one type; a compute list cannot run on a queue of
    // another type.
    queueDesc.Type = D3D12_COMMAND_LIST_TYPE_COMPUTE;
    HRESULT hr = device->CreateCommandQueue(&queueDesc, __uuidof(ID3D12CommandQueue), s.queue.putVoid());
    if (FAILED(hr)) return hresultText("CreateCommandQueue", hr);
    hr = device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_COMPUTE, __uuidof(ID3D12CommandAllocator),
                                        s.allocator.putVoid());
    if (FAILED(hr)) return hresultText("CreateCommandAllocator", hr);
    hr = device->CreateFence(0, D3D12_FENCE_FLAG_NONE, __uuidof(ID3D12Fence), s.fence.putVoid());
    if (FAILED(hr)) return hresultText("CreateFence", hr);
    // An auto-reset event, initially unsignalled: each finished wait consumes the signal, leaving
    // it ready for the next submission.
    s.done.handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!s.done.valid()) return "CreateEvent failed";
    // Last: a list that exists is the sign of a whole submission.
    hr = device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_COMPUTE, s.allocator.Ptr, nullptr,
                                   __uuidof(ID3D12GraphicsCommandList), s.list.putVoid());
    if (FAILED(hr)) return hresultText("CreateCommandList", hr);
    return {};
}

std::string submitAndWait(gpuSubmission& s, double& seconds) {
    // Direct3D executes closed lists only. The list arrives open, either fresh from
    // ensureSubmission or from the reset at the end of this function.
    HRESULT hr = s.list->Close();
    if (FAILED(hr)) return hresultText("Close (command list)", hr);
    ID3D12CommandList* lists[] = {s.list.Ptr};
    const auto start = std::chrono::steady_clock::now();
    s.queue->ExecuteCommandLists(1, lists);
    // The fence starts at 0 and each submission signals a value one higher than the last, so an
    // earlier completion cannot be taken for this one.
    hr = s.queue->Signal(s.fence.Ptr, ++s.fenceValue);
    // If the GPU has already reached the value, the event is set at once, so finishing early does
    // not lose the wake-up.
    if (SUCCEEDED(hr)) hr = s.fence->SetEventOnCompletion(s.fenceValue, s.done.handle);
    if (FAILED(hr)) return hresultText("Signal (fence)", hr);
    WaitForSingleObject(s.done.handle, INFINITE); // the parent's time limit ends a hang
    // This is wall-clock time from just before submission to the wake-up, so it includes queueing
    // overhead besides the GPU's work.
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Removal of the device also completes its fences, so the end of the wait alone does not prove
    // that the work ran.
    hr = s.device->GetDeviceRemovedReason();
    if (FAILED(hr)) return hresultText("the device was removed; GetDeviceRemovedReason", hr);
    // An allocator may be reset only once the GPU has finished with its commands, hence after the
    // wait. The list reopens without a pipeline state, so each recording has to set its own.
    hr = s.allocator->Reset();
    if (SUCCEEDED(hr)) hr = s.list->Reset(s.allocator.Ptr, nullptr);
    if (FAILED(hr)) return hresultText("Reset (command list)", hr);
    return {};
}

std::string createBuffer(ID3D12Device* device, D3D12_HEAP_TYPE heapType, uint64_t bytes,
                         D3D12_RESOURCE_STATES state, comRef<ID3D12Resource>& buffer) {
    D3D12_HEAP_PROPERTIES heap{};
    heap.Type = heapType;
    D3D12_RESOURCE_DESC desc{};
    desc.Dimension = D3D12_RESOURCE_DIMENSION_BUFFER;
    // Direct3D rejects a buffer of width 0, so an empty request still gets 4 bytes.
    desc.Width = std::max<uint64_t>(bytes, 4);
    desc.Height = 1;
    desc.DepthOrArraySize = 1;
    desc.MipLevels = 1;
    desc.Format = DXGI_FORMAT_UNKNOWN;
    desc.SampleDesc.Count = 1;
    desc.Layout = D3D12_TEXTURE_LAYOUT_ROW_MAJOR;
    // Upload and read-back heaps do not permit unordered access, so just the default heap gets the
    // flag.
    desc.Flags = heapType == D3D12_HEAP_TYPE_DEFAULT ? D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS
                                                     : D3D12_RESOURCE_FLAG_NONE;
    const HRESULT hr = device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, state, nullptr,
                                                       __uuidof(ID3D12Resource), buffer.putVoid());
    return FAILED(hr) ? hresultText("CreateCommittedResource", hr) : std::string();
}

D3D12_RESOURCE_BARRIER transition(ID3D12Resource* resource, D3D12_RESOURCE_STATES from,
                                  D3D12_RESOURCE_STATES to) {
    D3D12_RESOURCE_BARRIER barrier{};
    barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_TRANSITION;
    barrier.Transition.pResource = resource;
    barrier.Transition.Subresource = D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES;
    barrier.Transition.StateBefore = from;
    barrier.Transition.StateAfter = to;
    return barrier;
}

D3D12_RESOURCE_BARRIER unorderedAccessBarrier() {
    D3D12_RESOURCE_BARRIER barrier{};
    barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_UAV;
    // A null resource makes the barrier cover all unordered accesses, not those of one buffer.
    barrier.UAV.pResource = nullptr;
    return barrier;
}

void createTimestamps(gpuDevice* g, gpuTimestamps& t) {
    D3D12_QUERY_HEAP_DESC desc{};
    desc.Type = D3D12_QUERY_HEAP_TYPE_TIMESTAMP;
    desc.Count = 2;
    // The queue is used here, so ensureSubmission must have succeeded first.
    if (FAILED(g->submission.queue->GetTimestampFrequency(&t.frequency)) || t.frequency == 0 ||
        FAILED(g->device->CreateQueryHeap(&desc, __uuidof(ID3D12QueryHeap), t.heap.putVoid()))) {
        // A null heap is the sign that timing is unavailable; runGpuCompute then records no
        // queries and timestampSeconds returns 0.
        t.heap.reset();
        t.frequency = 0;
    }
}

double timestampSeconds(const gpuTimestamps& t, const void* stored) {
    if (t.heap.Ptr == nullptr) return 0;
    uint64_t ticks[2];
    std::memcpy(ticks, stored, sizeof ticks);
    // Ticks 1000 and 26000 at 25000000 per second give 0.001 s. Equal or reversed ticks give 0,
    // because the unsigned difference would wrap to a huge value.
    return ticks[1] > ticks[0] ? double(ticks[1] - ticks[0]) / double(t.frequency) : 0;
}
