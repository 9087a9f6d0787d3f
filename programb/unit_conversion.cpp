#include "programb/unit_conversion.h"

#include "model/units.h"

namespace bridge {

void convertToMetric(BridgeModel& model, MembersFile& members) {
    // The modulus.
    model.elasticModulus = model.elasticModulus * kModulusKnFt2ToMetric;
    // Coordinates and nodal inertias.
    for (int j = 1; j <= model.jointCount; ++j) {
        model.jointX(j) = model.jointX(j) / kFeetPerMetre;
        model.nodalInertia(j) = model.nodalInertia(j) / kFt4PerM4;
    }
    // Spring constants, kN/ft to kN/m.
    for (int d = 1; d <= model.dofCount; ++d) {
        model.springStiffness(d) = model.springStiffness(d) * kFeetPerMetre;
    }
    // Every member record from the converted joints.
    for (int m = 1; m <= model.memberCount; ++m) {
        MemberRecord record = members.read(m);
        record.length = model.jointX(record.endJoint) - model.jointX(record.startJoint);
        record.inertia = (model.nodalInertia(m) + model.nodalInertia(m + 1)) / 2.0f;
        members.set(m, record);
    }
    members.writeTable();
}

}  // namespace bridge
