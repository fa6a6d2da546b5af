/*
 * Holds compile-time constants only: each identifier is parsed from its braced text by com::guid
 * inside a constexpr initialiser, so a text that cannot be evaluated there stops the build instead
 * of failing at run time. Most classes are described by one ClassIds record, while older interface
 * identifiers and the property pages stand beside the records as single constants. The item and
 * item-collection classes answer interfaceIds() from the iid of their records. The constants are
 * inline, so every source file that includes the header shares the same objects.
 */
#pragma once
// The identifiers of the legend control library as outside hosts knew them:
// the type library, each class's class, default and event interface
// identifiers (and the older ones still answered), the property pages, and
// the dispatch identifiers hosts called by. Here hosts call the C++
// members; the numbers are kept as the library's documented identity.
#include "com/Guid.h"

#include <cstdint>

namespace ovnlgnd {

inline constexpr com::Guid LIBID = com::guid("{EE6952E4-F9D2-4556-9802-A87F19301C12}");

// The records below are filled by position, and the three members have the same type. Two values
// swapped in an initialiser therefore still compile and only show up as a wrong identity, so keep
// the order class, default interface, event interface.
struct ClassIds {
    com::Guid clsid, iid, eventIid;
};

// No event interface is recorded for this class: the third member is a default com::Guid, so code
// that walks eventIid over the records must treat this one apart.
inline constexpr ClassIds CLegendItemIds{com::guid("{7A7CD3B2-0065-4DCD-A96A-7BC7131F27EF}"),
                                         com::guid("{BB7BB68D-C35D-4006-A9D1-C45F918F0CA2}"), com::Guid{}};
inline constexpr ClassIds CLegendItemsIds{com::guid("{DD915D29-ADFA-4A4F-B115-E0451031F706}"),
                                          com::guid("{E17CF95F-15BF-4D57-9FC5-A48F68245E9C}"),
                                          com::guid("{0A1363F7-06BB-45B5-84F6-3BF7402BCE54}")};
inline constexpr ClassIds CClassIds{com::guid("{C11B421E-C6EC-45B8-9A79-0520A3341E7A}"),
                                    com::guid("{A735E365-7F11-4ED6-BF6F-FE3C3AB12635}"),
                                    com::guid("{EB25213D-0DAD-4CFB-A437-F4BB80FFCDEA}")};
// Kept outside CClassIds because a record has room for one interface and one event identifier;
// code that answers for the older pair has to name these two constants itself.
inline constexpr com::Guid CClassOlderIid = com::guid("{09D4A177-F89B-451A-827F-635BA5E97891}");
inline constexpr com::Guid CClassOlderEventIid = com::guid("{0151F846-2B45-4D0F-B2CB-F2CF33B3D861}");
inline constexpr ClassIds CClassesIds{com::guid("{06539C98-73E5-403E-8B8F-CF8296528A62}"),
                                      com::guid("{58EC730F-EFD4-4790-9E1D-0E06690C5564}"),
                                      com::guid("{AD3A8601-1F2D-4BF4-A95C-9EBF08745CBC}")};
inline constexpr ClassIds CLineStyleIds{com::guid("{2C45F52F-DE40-47DE-9F29-71118A706F4F}"),
                                        com::guid("{3939FC73-C381-4F5F-8EA2-A1644683FA0B}"),
                                        com::guid("{C107411C-2809-4DBE-B32C-B39F0841136D}")};
inline constexpr ClassIds CFillStyleIds{com::guid("{103ABFAF-5353-41DA-856B-BEA36733B759}"),
                                        com::guid("{81556E1F-F6AD-498C-9336-91BA111FFE3E}"),
                                        com::guid("{B4DC2BC2-EBA1-4C51-8E4E-FA9F2524F2AA}")};
inline constexpr ClassIds CHyperlinkIds{com::guid("{E66B6BA9-8061-49DC-BBAD-593BBD57AE28}"),
                                        com::guid("{59B61D97-ED43-4E99-844E-D443A8C47F3F}"),
                                        com::guid("{7837E724-E088-4F59-A3EB-0A299B5F1A6F}")};
inline constexpr ClassIds CSymbolIds{com::guid("{681D351F-AF6C-46E7-80C9-1D68D0C7D419}"),
                                     com::guid("{D2CBA8DE-A5E7-46B2-A784-B1A0D9F87B0C}"),
                                     com::guid("{0D70FD6C-24AC-45FD-9766-5D8839A9E3BD}")};

inline constexpr ClassIds ActiveLegendIds{com::guid("{0754FE2E-4CE5-470A-A62D-4FAD195A9D79}"),
                                          com::guid("{779738A2-1490-481F-B23F-83454210ABF9}"),
                                          com::guid("{6CDAA6A3-961B-4499-B30E-4AAD12CCFDF2}")};
inline constexpr com::Guid ActiveLegendOlderIid = com::guid("{948D1C29-6E4E-4239-AAF8-8B633B2AC0AB}");
inline constexpr ClassIds ActiveSplitterIds{com::guid("{A5479E43-CF50-4944-BC3C-2429F8751574}"),
                                            com::guid("{94061D08-FF3F-401E-852B-214E92800F71}"),
                                            com::guid("{7187B4AF-1FA5-4F92-8008-7971DD37B830}")};
inline constexpr com::Guid SplitterStyleTypeId = com::guid("{05658CFF-A43B-4791-B14F-474A68C5BFE1}");

// Property pages: General (the legend's), Splitter (the splitter's).
inline constexpr com::Guid GeneralPageClsid = com::guid("{9F13142B-2A8F-4402-9B5C-7E0253D7117A}");
inline constexpr com::Guid GeneralPageIid = com::guid("{B7076FD0-E100-4660-BCE9-7447570F65D2}");
inline constexpr com::Guid SplitterPageClsid = com::guid("{8BF2543B-79DD-4EAF-BFA5-82AF599A6B86}");
inline constexpr com::Guid SplitterPageIid = com::guid("{2ADC6E14-5DD3-43BB-B23F-BB3E7E851981}");

// Dispatch identifiers: the about box and the default members.
inline constexpr int32_t DISPID_ABOUTBOX = -552;
// By COM convention 0 marks the default member, the one meant when a host uses the object without
// naming a member.
inline constexpr int32_t DISPID_VALUE = 0;
// By COM convention -4 marks the member that hands out the enumerator a host's For Each loop asks
// for.
inline constexpr int32_t DISPID_NEWENUM = -4;
// The splitter's members.
inline constexpr int32_t DispSplitterInitialize = 0x6003000D;
inline constexpr int32_t DispSplitterResize = 0x6003000E;
// The identifiers from here to DispMinimumHeightBottomPane share the high half 0x6803 and count
// down by one, from 0x68030008 to 0x68030000. Their order carries meaning only through these
// numbers, so a line may be moved but its value must stay with its name.
inline constexpr int32_t DispSpaceOnLeft = 0x68030008;
inline constexpr int32_t DispSpaceInCenter = 0x68030007;
inline constexpr int32_t DispSpaceOnRight = 0x68030006;
inline constexpr int32_t DispSpaceOnBottom = 0x68030005;
inline constexpr int32_t DispBarWidth = 0x68030004;
inline constexpr int32_t DispStyle = 0x68030003;
inline constexpr int32_t DispBackColor = 0x68030002;
inline constexpr int32_t DispMinimumHeightTopPane = 0x68030001;
inline constexpr int32_t DispMinimumHeightBottomPane = 0x68030000;
// Shares the high half 0x6003 with Initialize and Resize but does not follow on from them: its low
// half is 0x20, theirs are 0x0D and 0x0E.
inline constexpr int32_t DispSplitterRemove = 0x60030020;

} // namespace ovnlgnd
