#include "wmi_query.h"

#include <cstdint>

namespace {

std::wstring widen(const char* ascii) {
    std::wstring wide;
    for (; *ascii != '\0'; ++ascii)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*ascii));
    return wide;
}

std::string utf8(const wchar_t* text, std::size_t units) {
    std::string out;
    if (units == 0) return out;
    // Flags 0: an unpaired surrogate becomes U+FFFD rather than failing the conversion.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), out.data(), size, nullptr, nullptr);
    return out;
}

// Wine's WMI objects live in this process, so there is no proxy to configure and
// CoSetProxyBlanket answers E_NOINTERFACE; on Windows WMI is out of process and the blanket
// is what lets the provider impersonate the caller.
HRESULT setBlanket(IUnknown* object) {
    HRESULT hr = CoSetProxyBlanket(object, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                   RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return hr == E_NOINTERFACE ? S_OK : hr;
}

// Through the invariant locale, so that a 64-bit value that arrives as decimal text never meets
// a user's digit grouping.
HRESULT convert(const VARIANT& in, VARTYPE type, VARIANT& out) {
    return VariantChangeTypeEx(&out, const_cast<VARIANT*>(&in), LOCALE_INVARIANT, 0, type);
}

HRESULT toText(const VARIANT& in, jsonValue& out) {
    if (in.vt == VT_BSTR) {
        out = utf8(in.bstrVal, SysStringLen(in.bstrVal));
        return S_OK;
    }
    scopedVariant text;
    HRESULT hr = convert(in, VT_BSTR, text.Value);
    if (FAILED(hr)) return hr;
    out = utf8(text.Value.bstrVal, SysStringLen(text.Value.bstrVal));
    return S_OK;
}

// Never assumes the variant type: Wine delivers 32-bit integers as VT_I4 and 64-bit ones as
// text in VT_BSTR, Windows uses other types for 8- and 16-bit values.
HRESULT toNumber(const VARIANT& in, CIMTYPE cimType, propertyKind kind, jsonValue& out) {
    if (in.vt == VT_I4 && (kind == propertyKind::unsigned32 || cimType == CIM_UINT32)) {
        out = static_cast<std::uint64_t>(static_cast<std::uint32_t>(in.lVal));
        return S_OK;
    }
    if (in.vt == VT_I2 && cimType == CIM_UINT16) {
        out = static_cast<std::uint64_t>(static_cast<std::uint16_t>(in.iVal));
        return S_OK;
    }
    bool fractional = in.vt == VT_R4 || in.vt == VT_R8 || in.vt == VT_DECIMAL || in.vt == VT_CY ||
                      cimType == CIM_REAL32 || cimType == CIM_REAL64;
    scopedVariant number;
    if (!fractional) {
        HRESULT hr = convert(in, VT_UI8, number.Value);
        if (SUCCEEDED(hr)) {
            out = static_cast<std::uint64_t>(number.Value.ullVal);
            return S_OK;
        }
        if (SUCCEEDED(convert(in, VT_I8, number.Value))) {
            out = static_cast<std::int64_t>(number.Value.llVal);
            return S_OK;
        }
    }
    HRESULT hr = convert(in, VT_R8, number.Value);
    if (FAILED(hr)) return hr;
    out = number.Value.dblVal;
    return S_OK;
}

std::optional<wmiFailure> readRow(IWbemClassObject* instance, const char* className,
                                  std::span<const propertySpec> properties, wmiRow& row) {
    row.clear();
    for (const propertySpec& property : properties) {
        std::wstring name = widen(property.Name);
        scopedVariant value;
        CIMTYPE cimType = CIM_EMPTY;
        HRESULT hr = instance->Get(name.c_str(), 0, &value.Value, &cimType, nullptr);
        std::string where = std::string(className) + "." + property.Name;
        jsonValue cell;
        if (hr == static_cast<HRESULT>(WBEM_E_NOT_FOUND)) {
            // Wine's Win32_PnPEntity has no Status, for instance; Select-Object gives null.
        } else if (FAILED(hr)) {
            return wmiFailure{"IWbemClassObject::Get " + where, hr};
        } else if (value.Value.vt != VT_EMPTY && value.Value.vt != VT_NULL) {
            hr = property.Kind == propertyKind::text ? toText(value.Value, cell)
                                                     : toNumber(value.Value, cimType, property.Kind, cell);
            if (FAILED(hr)) {
                return wmiFailure{
                    "VariantChangeType " + where + " (VARTYPE " + std::to_string(value.Value.vt) + ")", hr};
            }
        }
        row.push_back(std::move(cell));
    }
    return std::nullopt;
}

} // namespace

std::optional<wmiFailure> connectWmi(wmiConnection& connection) {
    HRESULT hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                  reinterpret_cast<void**>(connection.Locator.put()));
    if (FAILED(hr)) return wmiFailure{"CoCreateInstance(CLSID_WbemLocator)", hr};

    scopedBstr space(L"ROOT\\CIMV2");
    if (!space.Value) return wmiFailure{"SysAllocString", E_OUTOFMEMORY};
    hr = connection.Locator->ConnectServer(space.Value, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                           connection.Services.put());
    if (FAILED(hr)) return wmiFailure{"IWbemLocator::ConnectServer(ROOT\\CIMV2)", hr};

    hr = setBlanket(connection.Services.Ptr);
    if (FAILED(hr)) return wmiFailure{"CoSetProxyBlanket(IWbemServices)", hr};
    return std::nullopt;
}

std::optional<wmiFailure> queryInstances(const wmiConnection& connection, const char* className,
                                         std::span<const propertySpec> properties,
                                         std::vector<wmiRow>& rows) {
    rows.clear();
    // SELECT * as Get-CimInstance asks: naming a property the class lacks would fail the whole
    // query, while Select-Object only makes it null.
    std::wstring wql = L"SELECT * FROM " + widen(className);
    scopedBstr language(L"WQL");
    scopedBstr query(wql.c_str());
    if (!language.Value || !query.Value) return wmiFailure{"SysAllocString", E_OUTOFMEMORY};

    comRef<IEnumWbemClassObject> instances;
    HRESULT hr = connection.Services->ExecQuery(language.Value, query.Value,
                                                WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                                nullptr, instances.put());
    std::string step = "IWbemServices::ExecQuery(" + std::string(className) + ")";
    if (FAILED(hr)) return wmiFailure{step, hr};
    hr = setBlanket(instances.Ptr);
    if (FAILED(hr)) return wmiFailure{"CoSetProxyBlanket(" + std::string(className) + " enumerator)", hr};

    for (;;) {
        comRef<IWbemClassObject> instance;
        ULONG returned = 0;
        hr = instances->Next(WBEM_INFINITE, 1, instance.put(), &returned);
        if (FAILED(hr)) return wmiFailure{"IEnumWbemClassObject::Next(" + std::string(className) + ")", hr};
        if (returned == 0) break; // WBEM_S_FALSE: no more instances
        wmiRow row;
        if (auto failure = readRow(instance.Ptr, className, properties, row)) return failure;
        rows.push_back(std::move(row));
    }
    return std::nullopt;
}
