// The part of DirectML's interface the graphics card test uses, declared from Microsoft's public
// API documentation (this tool chain has no DirectML.h): the interfaces in their documented
// virtual-table order, with their IIDs, and the structures and enumeration values of a GEMM and
// a convolution on buffer tensors. Nothing else of DirectML is declared. Include it after
// gpu_device_win.h, which sets up the Direct3D 12 declarations it builds on.
#pragma once

#include <windows.h>

#include <d3d12.h>

// ---- enumerations (the values used here) ----

enum DML_TENSOR_DATA_TYPE { DML_TENSOR_DATA_TYPE_FLOAT32 = 1, DML_TENSOR_DATA_TYPE_FLOAT16 = 2 };
enum DML_TENSOR_TYPE { DML_TENSOR_TYPE_BUFFER = 1 };
enum DML_TENSOR_FLAGS { DML_TENSOR_FLAG_NONE = 0 };
enum DML_OPERATOR_TYPE { DML_OPERATOR_CONVOLUTION = 53, DML_OPERATOR_GEMM = 54 };
enum DML_MATRIX_TRANSFORM { DML_MATRIX_TRANSFORM_NONE = 0 };
enum DML_CONVOLUTION_MODE { DML_CONVOLUTION_MODE_CROSS_CORRELATION = 1 };
enum DML_CONVOLUTION_DIRECTION { DML_CONVOLUTION_DIRECTION_FORWARD = 0 };
enum DML_EXECUTION_FLAGS { DML_EXECUTION_FLAG_NONE = 0 };
enum DML_CREATE_DEVICE_FLAGS { DML_CREATE_DEVICE_FLAG_NONE = 0 };
enum DML_FEATURE { DML_FEATURE_TENSOR_DATA_TYPE_SUPPORT = 0 };
enum DML_BINDING_TYPE { DML_BINDING_TYPE_NONE = 0, DML_BINDING_TYPE_BUFFER = 1 };

// ---- structures ----

struct DML_BUFFER_TENSOR_DESC {
    // The element type fixes the byte size of an element, 4 for FLOAT32 and 2 for FLOAT16, and so
    // enters the total size below.
    DML_TENSOR_DATA_TYPE DataType;
    DML_TENSOR_FLAGS Flags;
    UINT DimensionCount; // 4 or 5
    const UINT* Sizes;
    // Counted in elements, not bytes: packed sizes {1, 1, 3, 5} correspond to strides {15, 15, 5,
    // 1}.
    const UINT* Strides; // null: packed
    // Must reach the last element and be rounded up to a multiple of 4 bytes: 15 packed FLOAT16
    // elements take 30 bytes and are given as 32.
    UINT64 TotalTensorSizeInBytes;
    UINT GuaranteedBaseOffsetAlignment;
};

// Type alone says which structure Desc points to. The pointer is untyped, so the compiler cannot
// catch a mismatch, and the structure must stay alive until the call that reads it returns.
struct DML_TENSOR_DESC {
    DML_TENSOR_TYPE Type;
    const void* Desc;
};

struct DML_OPERATOR_DESC {
    DML_OPERATOR_TYPE Type;
    const void* Desc;
};

// Computes Alpha × A × B + Beta × C over the last two dimensions. With A of M × K and B of K × N
// the output is M × N and costs M × N × K multiply-adds: 2 × 3 times 3 × 4 gives 2 × 4 for 24 of
// them.
struct DML_GEMM_OPERATOR_DESC {
    const DML_TENSOR_DESC* ATensor;
    const DML_TENSOR_DESC* BTensor;
    const DML_TENSOR_DESC* CTensor; // optional
    const DML_TENSOR_DESC* OutputTensor;
    DML_MATRIX_TRANSFORM TransA;
    DML_MATRIX_TRANSFORM TransB;
    FLOAT Alpha;
    FLOAT Beta;
    const DML_OPERATOR_DESC* FusedActivation; // optional
};

// For the forward direction, an output extent is (input + start padding + end padding − filter
// span) / stride + 1, where the span is dilation × (filter − 1) + 1. Input 64, filter 3, padding 1
// on both sides, stride 1 and dilation 1 give (64 + 2 − 3) / 1 + 1 = 64.
struct DML_CONVOLUTION_OPERATOR_DESC {
    const DML_TENSOR_DESC* InputTensor;
    const DML_TENSOR_DESC* FilterTensor;
    const DML_TENSOR_DESC* BiasTensor; // optional
    const DML_TENSOR_DESC* OutputTensor;
    DML_CONVOLUTION_MODE Mode;
    DML_CONVOLUTION_DIRECTION Direction;
    // The length of the five arrays that follow: 2 for a tensor of 4 dimensions, whose first two
    // are batch and channel.
    UINT DimensionCount; // spatial dimensions
    const UINT* Strides;
    const UINT* Dilations;
    const UINT* StartPadding;
    const UINT* EndPadding;
    const UINT* OutputPadding;
    // Splits the channels into independent groups, the filter then seeing input channels /
    // GroupCount of them; 1 is an ordinary convolution.
    UINT GroupCount;
    const DML_OPERATOR_DESC* FusedActivation; // optional
};

// Known only once an operator is compiled or an initializer exists. A resource size of 0 means
// that there is nothing of that kind to bind.
struct DML_BINDING_PROPERTIES {
    UINT RequiredDescriptorCount;
    UINT64 TemporaryResourceSize;
    UINT64 PersistentResourceSize;
};

struct DML_BINDING_TABLE_DESC {
    // The word struct here also declares the interface's name at file scope, so this pointer means
    // the type defined further down.
    struct IDMLDispatchable* Dispatchable;
    // Both handles must name the same first descriptor, seen from the processor and from the
    // graphics card, in a shader-visible heap.
    D3D12_CPU_DESCRIPTOR_HANDLE CPUDescriptorHandle;
    D3D12_GPU_DESCRIPTOR_HANDLE GPUDescriptorHandle;
    UINT SizeInDescriptors;
};

struct DML_BUFFER_BINDING {
    ID3D12Resource* Buffer;
    UINT64 Offset;
    UINT64 SizeInBytes;
};

// Bindings go by position, so an omitted optional tensor still takes its place with type NONE and
// a null Desc: for GEMM, A is 0, B is 1 and C is 2.
struct DML_BINDING_DESC {
    DML_BINDING_TYPE Type;
    const void* Desc;
};

struct DML_FEATURE_QUERY_TENSOR_DATA_TYPE_SUPPORT {
    DML_TENSOR_DATA_TYPE DataType;
};

// The answer to the query structure above. BOOL is a 4-byte integer, and the caller passes this
// structure's size along, so a C++ bool would not fit.
struct DML_FEATURE_DATA_TENSOR_DATA_TYPE_SUPPORT {
    BOOL IsSupported;
};

// ---- interfaces, each method in its virtual-table slot; IIDs for those asked for by name ----

struct IDMLObject : public IUnknown {
    // IUnknown fills slots 0 to 2, so this is slot 3 and SetName is slot 6. Inserting, removing or
    // reordering a method, even one nobody calls, would make later calls land in the wrong
    // function without a compile error.
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID guid, UINT* dataSize, void* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID guid, UINT dataSize, const void* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID guid, IUnknown* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetName(PCWSTR name) = 0;
};

struct IDMLDeviceChild : public IDMLObject {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(REFIID riid, void** device) = 0;
};

// Adds no slot but keeps the inheritance chain, which lets Evict and MakeResident accept whatever
// derives from it.
struct IDMLPageable : public IDMLDeviceChild {};

struct IDMLOperator : public IDMLDeviceChild {};

struct IDMLDispatchable : public IDMLPageable {
    // Returns a structure: under the Windows x64 convention a member function does that through
    // a hidden pointer after `this`, which is what this declaration spells out (as the tool
    // chain's d3d12.h does under WIDL_EXPLICIT_AGGREGATE_RETURNS).
    virtual DML_BINDING_PROPERTIES* STDMETHODCALLTYPE
    GetBindingProperties(DML_BINDING_PROPERTIES* result) = 0;
};

struct IDMLCompiledOperator : public IDMLDispatchable {};

// Dispatched on the graphics card once before its compiled operators run; it fills their
// persistent resources, which must then stay bound for every later execution.
struct IDMLOperatorInitializer : public IDMLDispatchable {
    virtual HRESULT STDMETHODCALLTYPE Reset(UINT operatorCount, IDMLCompiledOperator* const* operators) = 0;
};

struct IDMLBindingTable : public IDMLDeviceChild {
    // The Bind methods return nothing, so a wrong binding shows up later, as a removed device, and
    // not at the call.
    virtual void STDMETHODCALLTYPE BindInputs(UINT bindingCount, const DML_BINDING_DESC* bindings) = 0;
    virtual void STDMETHODCALLTYPE BindOutputs(UINT bindingCount, const DML_BINDING_DESC* bindings) = 0;
    virtual void STDMETHODCALLTYPE BindTemporaryResource(const DML_BINDING_DESC* binding) = 0;
    virtual void STDMETHODCALLTYPE BindPersistentResource(const DML_BINDING_DESC* binding) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset(const DML_BINDING_TABLE_DESC* desc) = 0;
};

struct IDMLCommandRecorder : public IDMLDeviceChild {
    // Only records: the work runs when the command list is executed on a queue. The descriptor
    // heap behind the binding table must already be set on that list.
    virtual void STDMETHODCALLTYPE RecordDispatch(ID3D12CommandList* commandList,
                                                  IDMLDispatchable* dispatchable,
                                                  IDMLBindingTable* bindings) = 0;
};

// An operator is created, compiled and initialized, in that order, before its own dispatch; both
// dispatches need a binding table sized from GetBindingProperties.
struct IDMLDevice : public IDMLObject {
    virtual HRESULT STDMETHODCALLTYPE CheckFeatureSupport(DML_FEATURE feature, UINT featureQueryDataSize,
                                                          const void* featureQueryData,
                                                          UINT featureSupportDataSize,
                                                          void* featureSupportData) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOperator(const DML_OPERATOR_DESC* desc, REFIID riid,
                                                     void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompileOperator(IDMLOperator* op, DML_EXECUTION_FLAGS flags,
                                                      REFIID riid, void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOperatorInitializer(UINT operatorCount,
                                                                IDMLCompiledOperator* const* operators,
                                                                REFIID riid, void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCommandRecorder(REFIID riid, void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateBindingTable(const DML_BINDING_TABLE_DESC* desc, REFIID riid,
                                                         void** object) = 0;
    virtual HRESULT STDMETHODCALLTYPE Evict(UINT count, IDMLPageable* const* objects) = 0;
    virtual HRESULT STDMETHODCALLTYPE MakeResident(UINT count, IDMLPageable* const* objects) = 0;
    // Tells why the device was lost, which is where failures of the methods without a return value
    // surface.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceRemovedReason() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParentDevice(REFIID riid, void** device) = 0;
};

// Ties each IID to its type for __uuidof and IID_PPV_ARGS. A wrong digit still compiles, but the
// interface is refused at run time.
__CRT_UUID_DECL(IDMLDevice, 0x6dbd6437, 0x96fd, 0x423f, 0xa9, 0x8c, 0xae, 0x5e, 0x7c, 0x2a, 0x57, 0x3f)
__CRT_UUID_DECL(IDMLOperator, 0x26caae7a, 0x3081, 0x4633, 0x95, 0x81, 0x22, 0x6f, 0xbe, 0x57, 0x69, 0x5d)
__CRT_UUID_DECL(IDMLCompiledOperator, 0x6b15e56a, 0xbf5c, 0x4902, 0x92, 0xd8, 0xda, 0x3a, 0x65, 0x0a, 0xfe,
                0xa4)
__CRT_UUID_DECL(IDMLOperatorInitializer, 0x427c1113, 0x435c, 0x469c, 0x86, 0x76, 0x4d, 0x5d, 0xd0, 0x72, 0xf8,
                0x13)
__CRT_UUID_DECL(IDMLBindingTable, 0x29c687dc, 0xde74, 0x4e3b, 0xab, 0x00, 0x11, 0x68, 0xf2, 0xfc, 0x3c, 0xfc)
__CRT_UUID_DECL(IDMLCommandRecorder, 0xe6857a76, 0x2e3e, 0x4fdd, 0xbf, 0xf4, 0x5d, 0x2b, 0xa1, 0x0f, 0xb4,
                0x53)

using dmlCreateDeviceFunction = HRESULT(WINAPI*)(ID3D12Device* d3d12Device, DML_CREATE_DEVICE_FLAGS flags,
                                                 REFIID riid, void** device);
