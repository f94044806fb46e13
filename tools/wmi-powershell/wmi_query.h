// WMI through COM: one connection to ROOT\CIMV2 and "every instance of a class, reduced to a
// few properties", as Get-CimInstance ... | Select-Object gives them.
#pragma once

#include "com_ref.h"
#include "json_writer.h"

#include <wbemidl.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

// How a property goes into the document.
enum class propertyKind {
    text,
    number,
    // A uint32 CIM property: Wine (and WMI) hand these over as VT_I4, so a value of 2^31 or
    // more arrives negative and is reinterpreted as unsigned.
    unsigned32,
};

struct propertySpec {
    const char* Name; // ASCII; also the document's key
    propertyKind Kind;
};

using wmiRow = std::vector<jsonValue>; // one value per requested property, in request order

// A failed COM or WMI call: the step and its HRESULT.
struct wmiFailure {
    std::string Step;
    HRESULT Code = S_OK;
};

struct wmiConnection {
    comRef<IWbemLocator> Locator;
    comRef<IWbemServices> Services;
};

// Needs COM initialised on the calling thread.
std::optional<wmiFailure> connectWmi(wmiConnection& connection);

// Every instance of the class in the order WMI delivers them. A property the class lacks or
// holds as NULL becomes null, as Select-Object makes it.
std::optional<wmiFailure> queryInstances(const wmiConnection& connection, const char* className,
                                         std::span<const propertySpec> properties, std::vector<wmiRow>& rows);
