#include "platform/gpu_compute.h"

#include "platform/gpu_device_win.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "gpu_compute_shader.h"

static_assert(gpuShaderThreadsPerGroup == gpuThreadsPerGroup && gpuShaderChains == gpuChainsPerThread &&
                  gpuShaderUnroll == gpuMultiplyAddsPerLoop && gpuShaderStartMask == gpuStartMask,
              "the generated shader and the declared shape differ");

// The SDK headers of this tool chain stop at feature level 12_1 and shader model 6_0.
constexpr D3D_FEATURE_LEVEL featureLevel12_2 = D3D_FEATURE_LEVEL(0xc200);

std::string hresultText(const char* call, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", call, static_cast<unsigned long>(result));
    return text;
}

namespace {

constexpr uint32_t microsoftVendorId = 0x1414; // Microsoft Basic Render Driver, WARP
constexpr uint32_t basicRenderDeviceId = 0x8c;

std::string levelText(unsigned major, unsigned minor) {
    return std::to_string(major) + "_" + std::to_string(minor);
}

std::string highestFeatureLevel(ID3D12Device* device) {
    static const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_11_1,
                                               D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_12_1,
                                               featureLevel12_2};
    D3D12_FEATURE_DATA_FEATURE_LEVELS query{};
    query.NumFeatureLevels = UINT(std::size(levels));
    query.pFeatureLevelsRequested = levels;
    // The device exists at 11_0, so that is the floor when the query itself fails.
    if (FAILED(device->CheckFeatureSupport(D3D12_FEATURE_FEATURE_LEVELS, &query, sizeof query)))
        return "11_0";
    const unsigned level = unsigned(query.MaxSupportedFeatureLevel);
    return levelText(level >> 12, (level >> 8) & 0xF);
}

// A runtime that does not know the shader model asked for refuses the query with E_INVALIDARG;
// asking downwards finds the highest one it knows and the device supports.
std::string highestShaderModel(ID3D12Device* device) {
    for (unsigned model = 0x67; model >= 0x51; model = (model & 0xF) == 0 ? model - 0x10 + 9 : model - 1) {
        D3D12_FEATURE_DATA_SHADER_MODEL query{D3D_SHADER_MODEL(model)};
        if (SUCCEEDED(device->CheckFeatureSupport(D3D12_FEATURE_SHADER_MODEL, &query, sizeof query)))
            return levelText(unsigned(query.HighestShaderModel) >> 4,
                             unsigned(query.HighestShaderModel) & 0xF);
    }
    return "5_0";
}

D3D12_HEAP_PROPERTIES heapOf(D3D12_HEAP_TYPE type) {
    D3D12_HEAP_PROPERTIES heap{};
    heap.Type = type;
    return heap;
}

D3D12_RESOURCE_DESC bufferOf(uint64_t bytes, D3D12_RESOURCE_FLAGS flags) {
    D3D12_RESOURCE_DESC desc{};
    desc.Dimension = D3D12_RESOURCE_DIMENSION_BUFFER;
    desc.Width = bytes;
    desc.Height = 1;
    desc.DepthOrArraySize = 1;
    desc.MipLevels = 1;
    desc.Format = DXGI_FORMAT_UNKNOWN;
    desc.SampleDesc.Count = 1;
    desc.Layout = D3D12_TEXTURE_LAYOUT_ROW_MAJOR;
    desc.Flags = flags;
    return desc;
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

struct scopedEvent {
    HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    scopedEvent() = default;
    scopedEvent(const scopedEvent&) = delete;
    scopedEvent& operator=(const scopedEvent&) = delete;
    ~scopedEvent() {
        if (handle != nullptr) CloseHandle(handle);
    }
};

// The compute pipeline: a root signature of three 32-bit constants at b0 (loop count, a, b) and
// the output as a root UAV at u0. Under Wine 8 (vkd3d 1.6, lavapipe) the stores of a shader
// that reaches its buffer through a descriptor table are lost; a root UAV is correct there and
// is the simplest form on Windows too.
std::string createPipeline(gpuDevice* g, comRef<ID3D12RootSignature>& signature,
                           comRef<ID3D12PipelineState>& pipeline) {
    decltype(&D3D12SerializeRootSignature) serialize = nullptr;
    systemFunction(g->d3d12Library, "D3D12SerializeRootSignature", serialize);
    if (serialize == nullptr) return "D3D12SerializeRootSignature is missing from d3d12.dll";
    D3D12_ROOT_PARAMETER parameters[2]{};
    parameters[0].ParameterType = D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS;
    parameters[0].Constants.Num32BitValues = 3;
    parameters[0].ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
    parameters[1].ParameterType = D3D12_ROOT_PARAMETER_TYPE_UAV;
    parameters[1].ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
    D3D12_ROOT_SIGNATURE_DESC desc{};
    desc.NumParameters = 2;
    desc.pParameters = parameters;
    comRef<ID3DBlob> blob, errors;
    HRESULT hr = serialize(&desc, D3D_ROOT_SIGNATURE_VERSION_1, blob.put(), errors.put());
    if (FAILED(hr)) return hresultText("D3D12SerializeRootSignature", hr);
    hr = g->device->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                        __uuidof(ID3D12RootSignature), signature.putVoid());
    if (FAILED(hr)) return hresultText("CreateRootSignature", hr);
    D3D12_COMPUTE_PIPELINE_STATE_DESC state{};
    state.pRootSignature = signature.Ptr;
    state.CS.pShaderBytecode = gpuShaderBytecode;
    state.CS.BytecodeLength = sizeof gpuShaderBytecode;
    hr = g->device->CreateComputePipelineState(&state, __uuidof(ID3D12PipelineState), pipeline.putVoid());
    if (FAILED(hr)) return hresultText("CreateComputePipelineState", hr);
    return {};
}

} // namespace

namespace {

// The device on the adapter with these IDs, into g. Every interface taken here is released
// before this returns, so the caller may unload the libraries afterwards.
std::string createDeviceOn(gpuDevice* g, uint32_t vendorId, uint32_t deviceId) {
    decltype(&CreateDXGIFactory1) createFactory = nullptr;
    PFN_D3D12_CREATE_DEVICE createDevice = nullptr;
    systemFunction(g->dxgiLibrary, "CreateDXGIFactory1", createFactory);
    systemFunction(g->d3d12Library, "D3D12CreateDevice", createDevice);
    if (createFactory == nullptr) return "no DXGI (dxgi.dll) in the system folder";
    if (createDevice == nullptr) return "no Direct3D 12 (d3d12.dll) in the system folder";

    comRef<IDXGIFactory4> factory;
    HRESULT hr = createFactory(__uuidof(IDXGIFactory4), factory.putVoid());
    if (FAILED(hr)) return hresultText("CreateDXGIFactory1 (DXGI 1.4)", hr);
    comRef<IDXGIAdapter1> adapter;
    bool found = false;
    for (UINT index = 0; factory->EnumAdapters1(index, adapter.put()) == S_OK; ++index) {
        DXGI_ADAPTER_DESC1 description{};
        if (FAILED(adapter->GetDesc1(&description))) continue;
        if ((description.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0 ||
            (description.VendorId == microsoftVendorId && description.DeviceId == basicRenderDeviceId))
            continue;
        if (description.VendorId == vendorId && description.DeviceId == deviceId) {
            found = true;
            break;
        }
    }
    if (!found) {
        char text[96];
        std::snprintf(text, sizeof text, "no DXGI hardware adapter with the IDs %04x:%04x",
                      unsigned(vendorId), unsigned(deviceId));
        return text;
    }
    hr = createDevice(adapter.Ptr, D3D_FEATURE_LEVEL_11_0, __uuidof(ID3D12Device), g->device.putVoid());
    if (FAILED(hr) || g->device.Ptr == nullptr)
        return hresultText("D3D12CreateDevice at feature level 11_0", hr);
    return {};
}

} // namespace

gpuDeviceOpening openGpuDevice(uint32_t vendorId, uint32_t deviceId) {
    gpuDeviceOpening opening;
    auto* g = new gpuDevice;
    g->dxgiLibrary = loadSystemLibrary("dxgi.dll");
    g->d3d12Library = loadSystemLibrary("d3d12.dll");
    opening.error = createDeviceOn(g, vendorId, deviceId);
    if (!opening.error.empty()) {
        delete g;
        return opening;
    }
    opening.featureLevel = highestFeatureLevel(g->device.Ptr);
    opening.shaderModel = highestShaderModel(g->device.Ptr);
    opening.device = g;
    return opening;
}

std::string createDirectMLDevice(gpuDevice* g) {
    if (g->directMLLibrary == nullptr) g->directMLLibrary = loadSystemLibrary("DirectML.dll");
    if (g->directMLLibrary == nullptr) return "DirectML.dll could not be loaded from the system folder";
    dmlCreateDeviceFunction create = nullptr;
    systemFunction(g->directMLLibrary, "DMLCreateDevice", create);
    if (create == nullptr) return "DirectML.dll has no DMLCreateDevice";
    const HRESULT hr =
        create(g->device.Ptr, DML_CREATE_DEVICE_FLAG_NONE, __uuidof(IDMLDevice), g->directML.putVoid());
    if (FAILED(hr) || g->directML.Ptr == nullptr) {
        g->directML.reset();
        return hresultText("DMLCreateDevice", hr);
    }
    return {};
}

gpuComputeRun runGpuCompute(gpuDevice* g, uint32_t groups, uint32_t loops, uint32_t dispatches) {
    gpuComputeRun run;
    const auto fail = [&run](std::string reason) {
        run.error = std::move(reason);
        return run;
    };
    ID3D12Device* device = g->device.Ptr;
    if (g->pipeline.Ptr == nullptr) {
        if (std::string reason = createPipeline(g, g->signature, g->pipeline); !reason.empty())
            return fail(reason);
    }
    ID3D12RootSignature* signature = g->signature.Ptr;
    ID3D12PipelineState* pipeline = g->pipeline.Ptr;

    D3D12_COMMAND_QUEUE_DESC queueDesc{};
    queueDesc.Type = D3D12_COMMAND_LIST_TYPE_COMPUTE;
    comRef<ID3D12CommandQueue> queue;
    comRef<ID3D12CommandAllocator> allocator;
    comRef<ID3D12GraphicsCommandList> list;
    comRef<ID3D12Fence> fence;
    comRef<ID3D12Resource> output, readback;
    comRef<ID3D12QueryHeap> timestamps;
    const uint64_t threads = uint64_t(groups) * gpuThreadsPerGroup;
    const uint64_t outputBytes = threads * sizeof(float);
    const uint64_t readbackBytes = outputBytes + 2 * sizeof(uint64_t); // the values, then the two timestamps
    const D3D12_HEAP_PROPERTIES defaultHeap = heapOf(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_HEAP_PROPERTIES readbackHeap = heapOf(D3D12_HEAP_TYPE_READBACK);
    const D3D12_RESOURCE_DESC outputDesc = bufferOf(outputBytes, D3D12_RESOURCE_FLAG_ALLOW_UNORDERED_ACCESS);
    const D3D12_RESOURCE_DESC readbackDesc = bufferOf(readbackBytes, D3D12_RESOURCE_FLAG_NONE);
    D3D12_QUERY_HEAP_DESC queryDesc{};
    queryDesc.Type = D3D12_QUERY_HEAP_TYPE_TIMESTAMP;
    queryDesc.Count = 2;
    HRESULT hr = device->CreateCommandQueue(&queueDesc, __uuidof(ID3D12CommandQueue), queue.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateCommandQueue", hr));
    hr = device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_COMPUTE, __uuidof(ID3D12CommandAllocator),
                                        allocator.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateCommandAllocator", hr));
    hr = device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_COMPUTE, allocator.Ptr, pipeline,
                                   __uuidof(ID3D12GraphicsCommandList), list.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateCommandList", hr));
    hr = device->CreateFence(0, D3D12_FENCE_FLAG_NONE, __uuidof(ID3D12Fence), fence.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateFence", hr));
    hr = device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &outputDesc,
                                         D3D12_RESOURCE_STATE_COMMON, nullptr, __uuidof(ID3D12Resource),
                                         output.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateCommittedResource (output)", hr));
    hr = device->CreateCommittedResource(&readbackHeap, D3D12_HEAP_FLAG_NONE, &readbackDesc,
                                         D3D12_RESOURCE_STATE_COPY_DEST, nullptr, __uuidof(ID3D12Resource),
                                         readback.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateCommittedResource (read-back)", hr));
    UINT64 frequency = 0;
    // Without timestamps on this queue the fence alone times the work.
    const bool timed =
        SUCCEEDED(queue->GetTimestampFrequency(&frequency)) && frequency > 0 &&
        SUCCEEDED(device->CreateQueryHeap(&queryDesc, __uuidof(ID3D12QueryHeap), timestamps.putVoid()));

    const D3D12_RESOURCE_BARRIER toUnordered =
        transition(output.Ptr, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_UNORDERED_ACCESS);
    const D3D12_RESOURCE_BARRIER toCopy =
        transition(output.Ptr, D3D12_RESOURCE_STATE_UNORDERED_ACCESS, D3D12_RESOURCE_STATE_COPY_SOURCE);
    const float one = 1.0f;
    uint32_t constants[3] = {loops, 0, 0};
    std::memcpy(&constants[1], &one, sizeof one);
    std::memcpy(&constants[2], &one, sizeof one);

    list->SetComputeRootSignature(signature);
    list->ResourceBarrier(1, &toUnordered);
    list->SetComputeRoot32BitConstants(0, 3, constants, 0);
    list->SetComputeRootUnorderedAccessView(1, output->GetGPUVirtualAddress());
    if (timed) list->EndQuery(timestamps.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 0);
    // Every dispatch writes the same values, so they need no barrier between them.
    for (uint32_t i = 0; i < dispatches; ++i)
        list->Dispatch(groups, 1, 1);
    if (timed) list->EndQuery(timestamps.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 1);
    list->ResourceBarrier(1, &toCopy);
    list->CopyBufferRegion(readback.Ptr, 0, output.Ptr, 0, outputBytes);
    if (timed)
        list->ResolveQueryData(timestamps.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 0, 2, readback.Ptr, outputBytes);
    hr = list->Close();
    if (FAILED(hr)) return fail(hresultText("Close (command list)", hr));

    scopedEvent done;
    if (done.handle == nullptr) return fail("CreateEvent failed");
    ID3D12CommandList* lists[] = {list.Ptr};
    const auto start = std::chrono::steady_clock::now();
    queue->ExecuteCommandLists(1, lists);
    hr = queue->Signal(fence.Ptr, 1);
    if (SUCCEEDED(hr)) hr = fence->SetEventOnCompletion(1, done.handle);
    if (FAILED(hr)) return fail(hresultText("Signal (fence)", hr));
    WaitForSingleObject(done.handle, INFINITE); // the parent's time limit ends a hang
    run.fenceSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hr = device->GetDeviceRemovedReason();
    if (FAILED(hr)) return fail(hresultText("the device was removed; GetDeviceRemovedReason", hr));

    void* mapped = nullptr;
    const D3D12_RANGE readRange{0, SIZE_T(readbackBytes)};
    hr = readback->Map(0, &readRange, &mapped);
    if (FAILED(hr) || mapped == nullptr) return fail(hresultText("Map (read-back)", hr));
    run.values.resize(threads);
    std::memcpy(run.values.data(), mapped, outputBytes);
    if (timed) {
        uint64_t ticks[2];
        std::memcpy(ticks, static_cast<const char*>(mapped) + outputBytes, sizeof ticks);
        if (ticks[1] > ticks[0]) run.timestampSeconds = double(ticks[1] - ticks[0]) / double(frequency);
    }
    const D3D12_RANGE written{0, 0};
    readback->Unmap(0, &written);
    return run;
}

void closeGpuDevice(gpuDevice* g) {
    delete g;
}
