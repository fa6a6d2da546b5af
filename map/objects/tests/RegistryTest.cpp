/*
 * Checks that the value classes can be created through the class registry by name and by class
 * identifier, and that the objects answer to the right interface identifiers. A tuple pairs each
 * class with its contract, and check runs once per pair after registerClasses has filled the
 * shared registry. A separate test covers the two version classes, which do not answer to the
 * version contracts.
 */
#include "com/ClassRegistry.h"
#include "map/objects/DataValue.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/Geometry.h"
#include "map/objects/Order.h"
#include "map/objects/Version.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Each class with its name and the contract it implements (void: none).
template <class C, class Contract>
struct Entry {
    using Class = C;
    using Contract_ = Contract;
    const char* name;
};

template <class C, class Contract>
void check(const Entry<C, Contract>& e)
{
    SCOPED_TRACE(e.name);
    const QString progId = QStringLiteral("ovnMObj.") + QString::fromLatin1(e.name);
    EXPECT_EQ(com::ClassRegistry::instance().clsidFromProgId(progId), C::CLSID);
    com::ObjectPtr obj = com::createObject(progId);
    ASSERT_TRUE(obj);
    EXPECT_TRUE(std::dynamic_pointer_cast<C>(obj));
    // Identity counts here: a query returns the same object, not a wrapper. The class identifier
    // names no interface, so asking for it gives null.
    EXPECT_EQ(com::queryInterface(obj, C::IID), obj);
    EXPECT_EQ(com::queryInterface(obj, com::IID_IUnknown), obj);
    EXPECT_EQ(com::queryInterface(obj, C::CLSID), nullptr);
    // The branch must be discarded at compile time, because void has no IID and an ordinary if
    // would not compile for COrder.
    if constexpr (!std::is_void_v<Contract>) {
        EXPECT_EQ(com::queryInterface(obj, Contract::IID), obj);
        auto viaContract = com::queryInterface<Contract>(obj);
        ASSERT_TRUE(viaContract);
        EXPECT_EQ(std::dynamic_pointer_cast<C>(viaContract), std::dynamic_pointer_cast<C>(obj));
    }
    // A second object by class identifier is a new object.
    EXPECT_NE(com::createObject(C::CLSID), obj);
}

TEST(ValueClasses, CreatableByNameAndAnsweringOwnAndContractIdentifiers)
{
    ovnMObj::registerClasses();
    ovnMObj::registerClasses(); // idempotent
    const auto entries = std::make_tuple(
        Entry<CExtent, IExtent>{"CExtent"}, Entry<CFrame, IFrame>{"CFrame"}, Entry<CPoint, IPoint>{"CPoint"},
        Entry<CZoomRange, IZoomRange>{"CZoomRange"}, Entry<CWindow, IWindow>{"CWindow"},
        Entry<CLine, ILine>{"CLine"}, Entry<CFill, IFill>{"CFill"}, Entry<CBorder, IBorder>{"CBorder"},
        Entry<CFont, IFont>{"CFont"}, Entry<CLabel, ILabel>{"CLabel"}, Entry<CSymbol, ISymbol>{"CSymbol"},
        Entry<CDataValue, IDataValue>{"CDataValue"}, Entry<COrder, void>{"COrder"},
        Entry<CVersion, void>{"CVersion"}, Entry<CVersionNumber, void>{"CVersionNumber"});
    // The fold calls check in tuple order. A failed ASSERT returns from that one check, so the
    // remaining classes are still tested.
    std::apply([](const auto&... e) { (check(e), ...); }, entries);
}

TEST(ValueClasses, VersionObjectsDoNotClaimTheVersionContracts)
{
    com::ObjectPtr v = std::make_shared<CVersion>();
    EXPECT_EQ(com::queryInterface(v, IVersion::IID), nullptr);
    com::ObjectPtr n = std::make_shared<CVersionNumber>();
    EXPECT_EQ(com::queryInterface(n, IVersionNumber::IID), nullptr);
}

} // namespace
