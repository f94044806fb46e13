/*
 * Runs one DirectML operator on the device, times it and brings its output back. runDirectMLGemm
 * and runDirectMLConvolution only describe their tensors and the operator; runOperator does the
 * rest in a fixed order: create and compile, bind, initialise, execute once untimed, execute
 * timed, read back. The device's descriptor heap and submission carry over from one operator to
 * the next, which works because each submission is waited for before more is recorded. The buffers
 * belong to a single run. The first error ends the run and comes back in its result.
 */
#include "platform/gpu_operators.h"

#include "platform/gpu_device_win.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using clock = std::chrono::steady_clock;

// Enough for the initializer and the operator of a GEMM or a convolution on any driver seen.
constexpr UINT operatorHeapDescriptors = 64;

// The clock is steady, so setting the system time during a run does not change the result.
double secondsSince(clock::time_point start) {
    return std::chrono::duration<double>(clock::now() - start).count();
}

// A buffer tensor's size: its elements, rounded up to 4 bytes as DirectML asks.
uint64_t tensorBytes(uint64_t elements, tensorPrecision precision) {
    const uint64_t bytes = elements * (precision == tensorPrecision::single ? 4 : 2);
    // Nine FLOAT16 elements take 18 bytes and become 20; nine FLOAT32 elements take 36 and stay
    // 36.
    return (bytes + 3) & ~uint64_t(3);
}

// A 4-dimensional packed buffer tensor; Sizes points into the record itself.
struct bufferTensor {
    UINT sizes[4] = {};
    DML_BUFFER_TENSOR_DESC buffer{};
    DML_TENSOR_DESC tensor{};

    bufferTensor(UINT n, UINT c, UINT h, UINT w, tensorPrecision precision) {
        sizes[0] = n, sizes[1] = c, sizes[2] = h, sizes[3] = w;
        buffer.DataType = precision == tensorPrecision::single ? DML_TENSOR_DATA_TYPE_FLOAT32
                                                               : DML_TENSOR_DATA_TYPE_FLOAT16;
        buffer.Flags = DML_TENSOR_FLAG_NONE;
        buffer.DimensionCount = 4;
        // tensor points to buffer and buffer to sizes, so the record has to outlive each operator
        // description that uses it.
        buffer.Sizes = sizes;
        // Widening the first factor makes the whole product 64-bit; four UINTs multiplied as they
        // are could wrap.
        buffer.TotalTensorSizeInBytes = tensorBytes(uint64_t(n) * c * h * w, precision);
        tensor = {DML_TENSOR_TYPE_BUFFER, &buffer};
    }
    // A copy would keep pointing into the record it was copied from, hence no copying.
    bufferTensor(const bufferTensor&) = delete;
    bufferTensor& operator=(const bufferTensor&) = delete;
    uint64_t bytes() const { return buffer.TotalTensorSizeInBytes; }
};

// A dispatchable's binding table on its own range of the descriptor heap.
std::string createBindingTable(IDMLDevice* dml, IDMLDispatchable* dispatchable, ID3D12DescriptorHeap* heap,
                               UINT firstDescriptor, UINT descriptorCount, UINT descriptorSize,
                               comRef<IDMLBindingTable>& table) {
    DML_BINDING_TABLE_DESC desc{};
    desc.Dispatchable = dispatchable;
    desc.CPUDescriptorHandle = heap->GetCPUDescriptorHandleForHeapStart();
    // The processor's and the card's handles must name the same slot, so both move by the same
    // number of descriptors. The step between slots is the device's and has to be asked for, not
    // assumed.
    desc.CPUDescriptorHandle.ptr += SIZE_T(firstDescriptor) * descriptorSize;
    desc.GPUDescriptorHandle = heap->GetGPUDescriptorHandleForHeapStart();
    desc.GPUDescriptorHandle.ptr += UINT64(firstDescriptor) * descriptorSize;
    desc.SizeInDescriptors = descriptorCount;
    const HRESULT hr = dml->CreateBindingTable(&desc, __uuidof(IDMLBindingTable), table.putVoid());
    return FAILED(hr) ? hresultText("CreateBindingTable", hr) : std::string();
}

// One shader-visible descriptor heap for all the operators of a device, made the first time and
// grown when an operator needs more. Made once because making one is slow on some drivers: under
// Wine 8 on Mesa 25's lavapipe each took about 4 s, whatever its size.
std::string ensureOperatorHeap(gpuDevice* g, UINT descriptors) {
    // A heap that is larger than needed is kept as it is; the size is compared, not matched.
    if (g->operatorHeap.Ptr != nullptr && g->operatorHeapSize >= descriptors) return {};
    D3D12_DESCRIPTOR_HEAP_DESC desc{};
    desc.Type = D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV;
    // A request for 14 descriptors makes a heap of 64, one for 100 makes a heap of 100, and a
    // later one for 90 reuses that.
    desc.NumDescriptors = std::max(descriptors, operatorHeapDescriptors);
    desc.Flags = D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE;
    const HRESULT hr =
        g->device->CreateDescriptorHeap(&desc, __uuidof(ID3D12DescriptorHeap), g->operatorHeap.putVoid());
    if (FAILED(hr)) return hresultText("CreateDescriptorHeap", hr);
    // Recorded only once the heap exists, and with the size really made, which may exceed the
    // request.
    g->operatorHeapSize = desc.NumDescriptors;
    return {};
}

// runOperator takes its descriptor ranges and the sizes of its persistent and temporary buffers
// from here. A size may be 0, and then no such buffer is made or bound.
DML_BINDING_PROPERTIES bindingPropertiesOf(IDMLDispatchable* dispatchable) {
    DML_BINDING_PROPERTIES properties{};
    dispatchable->GetBindingProperties(&properties);
    return properties;
}

// An operator with its inputs, from creation through the timed executions to the read-back.
directMLRun runOperator(gpuDevice* g, const DML_OPERATOR_DESC& description,
                        const std::vector<const bufferTensor*>& inputTensors,
                        const std::vector<const std::vector<uint8_t>*>& inputData, size_t unboundInputs,
                        const bufferTensor& outputTensor, uint32_t repeats) {
    directMLRun run;
    // Returns a copy of the run as it stands. A late failure can therefore carry times already
    // measured, but never an output, which is assigned after the last check.
    const auto fail = [&run](std::string reason) {
        run.error = std::move(reason);
        return run;
    };
    ID3D12Device* device = g->device.Ptr;
    IDMLDevice* dml = g->directML.Ptr;
    if (dml == nullptr) return fail("no DirectML device");
    const clock::time_point setupStart = clock::now();

    comRef<IDMLOperator> op;
    HRESULT hr = dml->CreateOperator(&description, __uuidof(IDMLOperator), op.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateOperator", hr));
    comRef<IDMLCompiledOperator> compiled;
    // Without flags DirectML is not allowed to compute FLOAT32 tensors in half precision, so a
    // single-precision run measures single precision.
    hr = dml->CompileOperator(op.Ptr, DML_EXECUTION_FLAG_NONE, __uuidof(IDMLCompiledOperator),
                              compiled.putVoid());
    if (FAILED(hr)) return fail(hresultText("CompileOperator", hr));
    comRef<IDMLOperatorInitializer> initializer;
    // One operator per initializer, so the initializer has exactly one output to bind: this
    // operator's persistent resource.
    IDMLCompiledOperator* const targets[] = {compiled.Ptr};
    hr = dml->CreateOperatorInitializer(1, targets, __uuidof(IDMLOperatorInitializer), initializer.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateOperatorInitializer", hr));
    const DML_BINDING_PROPERTIES opProperties = bindingPropertiesOf(compiled.Ptr);
    const DML_BINDING_PROPERTIES initProperties = bindingPropertiesOf(initializer.Ptr);

    // The initializer's descriptors, then the operator's: both stay valid until their work ran.
    const UINT descriptors = initProperties.RequiredDescriptorCount + opProperties.RequiredDescriptorCount;
    if (std::string e = ensureOperatorHeap(g, descriptors); !e.empty()) return fail(e);
    // Fetched only after ensureOperatorHeap, which may have replaced the heap; the binding tables
    // below take their handles from this one.
    ID3D12DescriptorHeap* const heap = g->operatorHeap.Ptr;
    const UINT descriptorSize =
        device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    comRef<IDMLBindingTable> initBindings, opBindings;
    if (std::string e =
            createBindingTable(dml, initializer.Ptr, heap, 0, initProperties.RequiredDescriptorCount,
                               descriptorSize, initBindings);
        !e.empty())
        return fail(e);
    // Starts where the initializer's range ends. If the initializer needs 5 descriptors and the
    // operator 9, they hold slots 0 to 4 and 5 to 13; overlapping ranges would let one table
    // overwrite the other's descriptors.
    if (std::string e = createBindingTable(dml, compiled.Ptr, heap, initProperties.RequiredDescriptorCount,
                                           opProperties.RequiredDescriptorCount, descriptorSize, opBindings);
        !e.empty())
        return fail(e);

    // The buffers: inputs filled from one upload buffer, the output, the operator's persistent
    // and temporary resources and the initializer's temporary one where they have a size, and
    // the read-back of the output and the two timestamps.
    const size_t inputCount = inputTensors.size();
    std::vector<comRef<ID3D12Resource>> inputs(inputCount);
    comRef<ID3D12Resource> upload, output, persistent, temporary, initTemporary, readback;
    std::vector<uint64_t> uploadOffsets(inputCount);
    uint64_t uploadBytes = 0;
    for (size_t i = 0; i < inputCount; ++i) {
        // Keeps the copies below inside their slot and buffer. Fewer bytes than the tensor are
        // accepted, as an odd number of FLOAT16 elements needs: 18 bytes of data for a tensor of
        // 20.
        if (inputData[i]->size() > inputTensors[i]->bytes())
            return fail("an input is larger than its tensor");
        uploadOffsets[i] = uploadBytes;
        // Each input starts on a multiple of 256: after a tensor of 1000 bytes the next one starts
        // at 1024.
        uploadBytes += (inputTensors[i]->bytes() + 255) & ~uint64_t(255);
    }
    // From here e holds the first failure; each later creation is skipped once it is set, and one
    // check after the last covers them all.
    std::string e =
        createBuffer(device, D3D12_HEAP_TYPE_UPLOAD, uploadBytes, D3D12_RESOURCE_STATE_GENERIC_READ, upload);
    for (size_t i = 0; e.empty() && i < inputCount; ++i)
        e = createBuffer(device, D3D12_HEAP_TYPE_DEFAULT, inputTensors[i]->bytes(),
                         D3D12_RESOURCE_STATE_COPY_DEST, inputs[i]);
    if (e.empty())
        e = createBuffer(device, D3D12_HEAP_TYPE_DEFAULT, outputTensor.bytes(),
                         D3D12_RESOURCE_STATE_UNORDERED_ACCESS, output);
    if (e.empty() && opProperties.PersistentResourceSize > 0)
        e = createBuffer(device, D3D12_HEAP_TYPE_DEFAULT, opProperties.PersistentResourceSize,
                         D3D12_RESOURCE_STATE_UNORDERED_ACCESS, persistent);
    if (e.empty() && opProperties.TemporaryResourceSize > 0)
        e = createBuffer(device, D3D12_HEAP_TYPE_DEFAULT, opProperties.TemporaryResourceSize,
                         D3D12_RESOURCE_STATE_UNORDERED_ACCESS, temporary);
    if (e.empty() && initProperties.TemporaryResourceSize > 0)
        e = createBuffer(device, D3D12_HEAP_TYPE_DEFAULT, initProperties.TemporaryResourceSize,
                         D3D12_RESOURCE_STATE_UNORDERED_ACCESS, initTemporary);
    // With an output of 4096 bytes the ticks lie at 4096 and 4104, and the buffer is 4112 bytes
    // long.
    const uint64_t readbackBytes = outputTensor.bytes() + 2 * sizeof(uint64_t); // the output, the timestamps
    if (e.empty())
        e = createBuffer(device, D3D12_HEAP_TYPE_READBACK, readbackBytes, D3D12_RESOURCE_STATE_COPY_DEST,
                         readback);
    if (!e.empty()) return fail(e);
    void* mapped = nullptr;
    hr = upload->Map(0, nullptr, &mapped);
    if (FAILED(hr) || mapped == nullptr) return fail(hresultText("Map (upload)", hr));
    for (size_t i = 0; i < inputCount; ++i)
        std::memcpy(static_cast<char*>(mapped) + uploadOffsets[i], inputData[i]->data(),
                    inputData[i]->size());
    upload->Unmap(0, nullptr);

    // The bindings: each tensor's whole buffer, and an empty one for each optional input left out.
    std::vector<DML_BUFFER_BINDING> inputBuffers(inputCount);
    // All start as unbound and the real inputs replace the first ones: a GEMM has two buffers and
    // one empty binding for C, a convolution three buffers and no empty one.
    std::vector<DML_BINDING_DESC> inputBindings(inputCount + unboundInputs,
                                                DML_BINDING_DESC{DML_BINDING_TYPE_NONE, nullptr});
    for (size_t i = 0; i < inputCount; ++i) {
        inputBuffers[i] = {inputs[i].Ptr, 0, inputTensors[i]->bytes()};
        inputBindings[i] = {DML_BINDING_TYPE_BUFFER, &inputBuffers[i]};
    }
    const DML_BUFFER_BINDING outputBuffer{output.Ptr, 0, outputTensor.bytes()};
    const DML_BINDING_DESC outputBinding{DML_BINDING_TYPE_BUFFER, &outputBuffer};
    const DML_BUFFER_BINDING persistentBuffer{persistent.Ptr, 0, opProperties.PersistentResourceSize};
    const DML_BINDING_DESC persistentBinding{DML_BINDING_TYPE_BUFFER, &persistentBuffer};
    const DML_BUFFER_BINDING temporaryBuffer{temporary.Ptr, 0, opProperties.TemporaryResourceSize};
    const DML_BINDING_DESC temporaryBinding{DML_BINDING_TYPE_BUFFER, &temporaryBuffer};
    const DML_BUFFER_BINDING initTemporaryBuffer{initTemporary.Ptr, 0, initProperties.TemporaryResourceSize};
    const DML_BINDING_DESC initTemporaryBinding{DML_BINDING_TYPE_BUFFER, &initTemporaryBuffer};
    // The initializer writes the persistent resource and the operator reads it at each execution,
    // so the same buffer is an output here and the persistent resource below. The initializer gets
    // no inputs: the tensors carry no flag that hands them over to DirectML, so they are bound to
    // the operator instead.
    if (persistent.Ptr != nullptr) initBindings->BindOutputs(1, &persistentBinding);
    if (initTemporary.Ptr != nullptr) initBindings->BindTemporaryResource(&initTemporaryBinding);
    opBindings->BindInputs(UINT(inputBindings.size()), inputBindings.data());
    opBindings->BindOutputs(1, &outputBinding);
    if (persistent.Ptr != nullptr) opBindings->BindPersistentResource(&persistentBinding);
    if (temporary.Ptr != nullptr) opBindings->BindTemporaryResource(&temporaryBinding);

    comRef<IDMLCommandRecorder> recorder;
    hr = dml->CreateCommandRecorder(__uuidof(IDMLCommandRecorder), recorder.putVoid());
    if (FAILED(hr)) return fail(hresultText("CreateCommandRecorder", hr));
    if (e = ensureSubmission(g); !e.empty()) return fail(e);
    gpuSubmission& s = g->submission;
    ID3D12DescriptorHeap* heaps[] = {heap};
    const D3D12_RESOURCE_BARRIER uav = unorderedAccessBarrier();

    // Setting up: the inputs in place, the initializer, then the first execution, which builds
    // the card's pipelines and is not timed.
    std::vector<D3D12_RESOURCE_BARRIER> toUnordered;
    for (size_t i = 0; i < inputCount; ++i) {
        // Copies the data's own length, not the tensor's; padding bytes at the end are not
        // written.
        s.list->CopyBufferRegion(inputs[i].Ptr, 0, upload.Ptr, uploadOffsets[i], inputData[i]->size());
        toUnordered.push_back(
            transition(inputs[i].Ptr, D3D12_RESOURCE_STATE_COPY_DEST, D3D12_RESOURCE_STATE_UNORDERED_ACCESS));
    }
    // The copies must be finished and the inputs readable by shaders before the operator is
    // dispatched.
    s.list->ResourceBarrier(UINT(toUnordered.size()), toUnordered.data());
    s.list->SetDescriptorHeaps(1, heaps);
    recorder->RecordDispatch(s.list.Ptr, initializer.Ptr, initBindings.Ptr);
    s.list->ResourceBarrier(1, &uav);
    double seconds = 0;
    if (e = submitAndWait(s, seconds); !e.empty()) return fail("initialising: " + e);
    // Set again after each submission, because a command list that is reset forgets its descriptor
    // heaps and the dispatch would find no descriptors.
    s.list->SetDescriptorHeaps(1, heaps);
    recorder->RecordDispatch(s.list.Ptr, compiled.Ptr, opBindings.Ptr);
    s.list->ResourceBarrier(1, &uav);
    if (e = submitAndWait(s, seconds); !e.empty()) return fail("first execution: " + e);
    // Counts everything since the operator's creation, the buffers, the upload and both waits
    // included. The seconds that submitAndWait gave for the two submissions are not used.
    run.setupSeconds = secondsSince(setupStart);

    // The timed executions, each after the one before it, then the output and the timestamps
    // into the read-back buffer. Without timestamps on this queue the fence alone times them.
    gpuTimestamps timestamps;
    // Made after the setup time is taken and before the timed submission, so its cost appears in
    // neither.
    createTimestamps(g, timestamps);
    const bool timed = timestamps.heap.Ptr != nullptr;
    s.list->SetDescriptorHeaps(1, heaps);
    if (timed) s.list->EndQuery(timestamps.heap.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 0);
    // Zero repeats still run once, so there is an output to copy and something to time.
    for (uint32_t i = 0; i < std::max(repeats, 1u); ++i) {
        recorder->RecordDispatch(s.list.Ptr, compiled.Ptr, opBindings.Ptr);
        // Every execution writes the same output and temporary buffers; without the barrier the
        // card could overlap them and the times would no longer add up one after the other.
        s.list->ResourceBarrier(1, &uav);
    }
    if (timed) s.list->EndQuery(timestamps.heap.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 1);
    const D3D12_RESOURCE_BARRIER toCopy =
        transition(output.Ptr, D3D12_RESOURCE_STATE_UNORDERED_ACCESS, D3D12_RESOURCE_STATE_COPY_SOURCE);
    s.list->ResourceBarrier(1, &toCopy);
    s.list->CopyBufferRegion(readback.Ptr, 0, output.Ptr, 0, outputTensor.bytes());
    // The ticks are resolved in the same list as the work, right behind the output, so one wait
    // and one mapping bring back both.
    if (timed)
        s.list->ResolveQueryData(timestamps.heap.Ptr, D3D12_QUERY_TYPE_TIMESTAMP, 0, 2, readback.Ptr,
                                 outputTensor.bytes());
    // This time also covers the copy of the output and the resolving of the ticks, which lie after
    // the second timestamp, so it is expected to exceed timestampSeconds.
    if (e = submitAndWait(s, run.fenceSeconds); !e.empty()) return fail("timed execution: " + e);

    const D3D12_RANGE readRange{0, SIZE_T(readbackBytes)};
    mapped = nullptr;
    hr = readback->Map(0, &readRange, &mapped);
    if (FAILED(hr) || mapped == nullptr) return fail(hresultText("Map (read-back)", hr));
    const auto* bytes = static_cast<const uint8_t*>(mapped);
    // The whole tensor, rounding included: a FLOAT16 output of nine elements gives 20 bytes, the
    // last two of which are not an element.
    run.output.assign(bytes, bytes + outputTensor.bytes());
    run.timestampSeconds = timestampSeconds(timestamps, bytes + outputTensor.bytes());
    // An empty range tells the driver that the processor changed nothing, so nothing has to be
    // written back.
    const D3D12_RANGE written{0, 0};
    readback->Unmap(0, &written);
    return run;
}

} // namespace

bool directMLSupportsHalf(gpuDevice* g) {
    // False as well before createDirectMLDevice has succeeded; a query that fails below also
    // counts as no support.
    if (g == nullptr || g->directML.Ptr == nullptr) return false;
    const DML_FEATURE_QUERY_TENSOR_DATA_TYPE_SUPPORT query{DML_TENSOR_DATA_TYPE_FLOAT16};
    DML_FEATURE_DATA_TENSOR_DATA_TYPE_SUPPORT support{};
    return SUCCEEDED(g->directML->CheckFeatureSupport(DML_FEATURE_TENSOR_DATA_TYPE_SUPPORT, sizeof query,
                                                      &query, sizeof support, &support)) &&
           support.IsSupported;
}

directMLRun runDirectMLGemm(gpuDevice* g, gemmShape shape, tensorPrecision precision,
                            const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t repeats) {
    // With M = 2, K = 3 and N = 4 in single precision, A takes 24 bytes, B 48 and the output 32.
    // These locals must live until runOperator returns, since the description only points to them.
    const bufferTensor aTensor(1, 1, shape.M, shape.K, precision), bTensor(1, 1, shape.K, shape.N, precision),
        outTensor(1, 1, shape.M, shape.N, precision);
    DML_GEMM_OPERATOR_DESC gemm{};
    gemm.ATensor = &aTensor.tensor;
    gemm.BTensor = &bTensor.tensor;
    gemm.OutputTensor = &outTensor.tensor;
    gemm.TransA = DML_MATRIX_TRANSFORM_NONE;
    gemm.TransB = DML_MATRIX_TRANSFORM_NONE;
    // GEMM computes Alpha · A · B + Beta · C; with 1, 0 and no C that is the plain product.
    gemm.Alpha = 1.0f;
    gemm.Beta = 0.0f;
    const DML_OPERATOR_DESC description{DML_OPERATOR_GEMM, &gemm};
    // The optional C is left out.
    return runOperator(g, description, {&aTensor, &bTensor}, {&a, &b}, 1, outTensor, repeats);
}

directMLRun runDirectMLConvolution(gpuDevice* g, convolutionShape shape, tensorPrecision precision,
                                   const std::vector<uint8_t>& input, const std::vector<uint8_t>& filter,
                                   const std::vector<uint8_t>& bias, uint32_t repeats) {
    // Filters come as filters × channels × 3 × 3, and the bias has one value per filter in the
    // channel dimension, so that it is added to a whole output plane.
    const bufferTensor inTensor(1, shape.channels, shape.height, shape.width, precision),
        filterTensor(shape.filters, shape.channels, 3, 3, precision),
        biasTensor(1, shape.filters, 1, 1, precision),
        outTensor(1, shape.filters, shape.height, shape.width, precision);
    // Padding of 1 makes up for what a 3×3 filter takes off: a height of 64 gives 64 + 1 + 1 - 3 +
    // 1 = 64, the size declared for the output.
    const UINT strides[2] = {1, 1}, dilations[2] = {1, 1}, padding[2] = {1, 1}, outputPadding[2] = {0, 0};
    DML_CONVOLUTION_OPERATOR_DESC convolution{};
    convolution.InputTensor = &inTensor.tensor;
    convolution.FilterTensor = &filterTensor.tensor;
    convolution.BiasTensor = &biasTensor.tensor;
    convolution.OutputTensor = &outTensor.tensor;
    convolution.Mode = DML_CONVOLUTION_MODE_CROSS_CORRELATION;
    convolution.Direction = DML_CONVOLUTION_DIRECTION_FORWARD;
    convolution.DimensionCount = 2;
    convolution.Strides = strides;
    convolution.Dilations = dilations;
    convolution.StartPadding = padding;
    convolution.EndPadding = padding;
    convolution.OutputPadding = outputPadding;
    // One group means that each filter reads all input channels, which is why the filter tensor's
    // second dimension is the full channel count.
    convolution.GroupCount = 1;
    const DML_OPERATOR_DESC description{DML_OPERATOR_CONVOLUTION, &convolution};
    return runOperator(g, description, {&inTensor, &filterTensor, &biasTensor}, {&input, &filter, &bias}, 0,
                       outTensor, repeats);
}
