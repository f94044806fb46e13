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

// The compute pipeline's root parameters: three 32-bit constants at b0 (loop count, a, b) and
// the output as a root UAV at u0.
enum computeRootSlot : UINT { rootLoopsAndFactors = 0, rootOutput = 1, rootSlotCount = 2 };
constexpr UINT loopsAndFactorsCount = 3;

// The compute pipeline: a root signature of three 32-bit constants at b0 (loop count, a, b) and
// the output as a root UAV at u0. Under Wine 8 (vkd3d 1.6, lavapipe) the stores of a shader
// that reaches its buffer through a descriptor table are lost; a root UAV is correct there and
// is the simplest form on Windows too.
std::string createPipeline(gpuDevice* g, comRef<ID3D12RootSignature>& signature,
                           comRef<ID3D12PipelineState>& pipeline) {
    decltype(&D3D12SerializeRootSignature) serialize = nullptr;
    systemFunction(g->d3d12Library, "D3D12SerializeRootSignature", serialize);
    if (serialize == nullptr) return "D3D12SerializeRootSignature is missing from d3d12.dll";
    D3D12_ROOT_PARAMETER parameters[rootSlotCount]{};
    parameters[rootLoopsAndFactors].ParameterType = D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS;
    parameters[rootLoopsAndFactors].Constants.Num32BitValues = loopsAndFactorsCount;
    parameters[rootLoopsAndFactors].ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
    parameters[rootOutput].ParameterType = D3D12_ROOT_PARAMETER_TYPE_UAV;
    parameters[rootOutput].ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
    D3D12_ROOT_SIGNATURE_DESC desc{};
    desc.NumParameters = rootSlotCount;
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
    if (std::string reason = ensureSubmission(g); !reason.empty()) return fail(reason);

    // The output, and its read-back with the two timestamps behind the values.
    const uint64_t threads = uint64_t(groups) * gpuThreadsPerGroup;
    const uint64_t outputBytes = threads * sizeof(float);
    comRef<ID3D12Resource> output, readback;
    std::string e =
        createBuffer(device, D3D12_HEAP_TYPE_DEFAULT, outputBytes, D3D12_RESOURCE_STATE_COMMON, output);
    if (e.empty())
        e = createBuffer(device, D3D12_HEAP_TYPE_READBACK, outputBytes + 2 * sizeof(uint64_t),
                         D3D12_RESOURCE_STATE_COPY_DEST, readback);
    if (!e.empty()) return fail(e);
    gpuTimestamps timestamps;
    createTimestamps(g, timestamps);

    // Record: every dispatch writes the same values, so they need no barrier between them.
    ID3D12GraphicsCommandList* list = g->submission.list.Ptr;
    const float one = 1.0f;
    uint32_t constants[loopsAndFactorsCount] = {loops, 0, 0};
    std::memcpy(&constants[1], &one, sizeof one);
    std::memcpy(&constants[2], &one, sizeof one);
    const D3D12_RESOURCE_BARRIER toUnordered =
        transition(output.Ptr, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_UNORDERED_ACCESS);
    const D3D12_RESOURCE_BARRIER toCopy =
        transition(output.Ptr, D3D12_RESOURCE_STATE_UNORDERED_ACCESS, D3D12_RESOURCE_STATE_COPY_SOURCE);
    list->SetPipelineState(g->pipeline.Ptr);
    list->SetComputeRootSignature(g->signature.Ptr);
    list->ResourceBarrier(1, &toUnordered);
    list->SetComputeRoot32BitConstants(rootLoopsAndFactors, loopsAndFactorsCount, constants, 0);
    list->SetComputeRootUnorderedAccessView(rootOutput, output->GetGPUVirtualAddress());
    if (timestamps.heap.Ptr) list->EndQuery(timestamps.heap.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 0);
    for (uint32_t i = 0; i < dispatches; ++i)
        list->Dispatch(groups, 1, 1);
    if (timestamps.heap.Ptr) list->EndQuery(timestamps.heap.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 1);
    list->ResourceBarrier(1, &toCopy);
    list->CopyBufferRegion(readback.Ptr, 0, output.Ptr, 0, outputBytes);
    if (timestamps.heap.Ptr)
        list->ResolveQueryData(timestamps.heap.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 0, 2, readback.Ptr,
                               outputBytes);

    // Submit and wait, then read back.
    if (e = submitAndWait(g->submission, run.fenceSeconds); !e.empty()) return fail(e);
    void* mapped = nullptr;
    const D3D12_RANGE readRange{0, SIZE_T(outputBytes + 2 * sizeof(uint64_t))};
    const HRESULT hr = readback->Map(0, &readRange, &mapped);
    if (FAILED(hr) || mapped == nullptr) return fail(hresultText("Map (read-back)", hr));
    run.values.resize(threads);
    std::memcpy(run.values.data(), mapped, outputBytes);
    run.timestampSeconds = timestampSeconds(timestamps, static_cast<const char*>(mapped) + outputBytes);
    const D3D12_RANGE written{0, 0};
    readback->Unmap(0, &written);
    return run;
}

void closeGpuDevice(gpuDevice* g) {
    delete g;
}
