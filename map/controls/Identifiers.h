#pragma once
// The identifiers of the property controls as outside hosts knew them: the
// type library, each control's class, default interface and event interface,
// the older identifiers that DataProperties still answers, and the dispatch
// identifiers by which hosts called the members. Here hosts call the C++
// members; the numbers are kept as the controls' documented identity.
#include "com/Guid.h"

#include <cstdint>

namespace ovnmctrl {

inline constexpr com::Guid LIBID = com::guid("{C6D98158-BB7F-4E53-91E9-77D80F2BAF24}");

struct ControlIds {
    com::Guid clsid, iid, eventIid;
};

inline constexpr ControlIds CoordinatesIds{com::guid("{A37386E5-1F1D-4A2A-B88E-F16C79D82459}"),
                                           com::guid("{FDF551D4-6F14-4351-AB41-F9E1487950F8}"),
                                           com::guid("{C824228E-0876-435E-9D8D-89E6A87A5807}")};
inline constexpr ControlIds DataPropertiesIds{com::guid("{A8EC20B5-16B6-4F44-A86E-9D40913084A8}"),
                                              com::guid("{DC1DFEEA-6B8F-424A-94D9-1854E046CC91}"),
                                              com::guid("{75900757-90F6-4AEC-99BC-E0F35DFCE9B7}")};
inline constexpr ControlIds LabelPropertiesIds{com::guid("{C7092514-4508-49EF-B691-865AB9972FED}"),
                                               com::guid("{149CFEBB-2C3A-4DD6-A287-5A496B6D955B}"),
                                               com::guid("{8E550A37-6774-4F31-8384-CBF3D03EF1D5}")};
inline constexpr ControlIds LegendsIds{com::guid("{837B86DD-7477-4DF8-90F5-7293BFE3DB7B}"),
                                       com::guid("{4466D901-5666-46E3-8919-2D858C23E68D}"),
                                       com::guid("{1D0DDFA6-24A5-4C1C-8500-4509E256CAE5}")};
inline constexpr ControlIds PropertiesIds{com::guid("{F8D71E3D-1B6D-4CB7-8F88-62E8E98E68E8}"),
                                          com::guid("{522A9C03-B808-4665-A4F8-00209A9FF209}"),
                                          com::guid("{4294ECDC-CB3A-440A-9576-695F4C9568A9}")};

// DataProperties: older default interfaces and event interfaces.
inline constexpr com::Guid DataProperties_v0 = com::guid("{C3E9C705-9C5D-4F71-8638-22555E577A6B}");
inline constexpr com::Guid DataProperties_v1 = com::guid("{1C550388-CB6E-11D4-938B-00600895A623}");
inline constexpr com::Guid DataPropertiesEvents_v0 = com::guid("{F6DF75E5-AE9D-44ED-A362-2C708863829C}");
inline constexpr com::Guid DataPropertiesEvents_v1 = com::guid("{1C550389-CB6E-11D4-938B-00600895A623}");

// Dispatch identifiers of the shared members, per control family.
struct DispatchIds {
    int32_t IsDirty, Client, Enabled, Language, Extra, DoOK, DoCancel, DoApply, RefreshContents;
};
// Coordinates and DataProperties (no extra member).
inline constexpr DispatchIds CoordinatesDispIds{0x68030000, 0x68030001, 0x68030002, 0x68030003, 0,
                                                0x60030004, 0x60030005, 0x60030006, 0x60030007};
inline constexpr DispatchIds LabelPropertiesDispIds{0x68030001, 0x68030002, 0x68030000, 0x68030003, 0,
                                                    0x60030004, 0x60030005, 0x60030006, 0x60030007};
// Legends (extra: StartIndex) and Properties (extra: AllowItemBtn).
inline constexpr DispatchIds LegendsDispIds{0x68030001, 0x68030002, 0x68030003, 0x68030004, 0x68030000,
                                            0x60030005, 0x60030006, 0x60030007, 0x60030008};
inline constexpr DispatchIds PropertiesDispIds = LegendsDispIds;
inline constexpr DispatchIds DataPropertiesDispIds = CoordinatesDispIds;

} // namespace ovnmctrl
