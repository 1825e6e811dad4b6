#include "platform/packages/PackageTypes.h"
namespace iron {
void registerPackageTypes(TypeRegistry& registry) { (void)registry; }
}  // namespace iron
