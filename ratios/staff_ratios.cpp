/*
 * Defines the two staff ratio forms, employee turnover and administrative staff, and their formula
 * texts. Each form's lambdas read Values by the positions its local enum names, and each guard
 * tests the one divisor for exact zero. The forms are built once, on the first StaffRatioForms()
 * call, in the same order as StaffRatioFormulas().
 */
#include <vector>

#include "ratios/ratio_forms.h"

namespace vertora {
namespace {

using namespace rules;
using namespace formats;

// People who came and went over the average headcount; a plain ratio, not a percentage.
FormSpec EmployeeTurnover() {
  // Turnover adds fired and hired before dividing, for example (8 + 12) / 80 = 0.25, and leaves
  // the result as a plain ratio rather than multiplying by 100.
  enum { kHired, kFired, kAverage };
  return {
      "DARBUOTOJU_TEKAMUMAS",
      "3. Employee turnover rate",
      320,
      {{.inputs = {{1038, "employees_hired", N,
                    u"Staff emplyed mus be natural possitive number !!!"},
                   {1042, "employees_fired", N, u"Staff fired mus be natural possitive number !!!"},
                   {1044, "average_employees", U,
                    u"Average No. of employees must be real possitive number !!!"}},
        .guards = {{[](Values v) { return v[kAverage] == 0; }}},
        .results = {{1046, "turnover_rate", Ratio6,
                     [](Values v) { return (v[kFired] + v[kHired]) / v[kAverage]; }}}}}};
}

// Administrative over non-administrative staff.
FormSpec AdministrativeStaff() {
  // With 15 administrative and 60 other employees the ratio is 15 / 60 = 0.25. Zero administrative
  // staff simply gives 0; only a zero divisor is guarded.
  enum { kAdministrative, kNonAdministrative };
  return {"DU_ADMINISTRACIJOS_DARBUOTOJAI",
          "3. Ratio of administrative staff",
          319,
          {{.inputs = {{1041, "administrative_staff", N,
                        u"Administrative staff must be possitive natural number !!!"},
                       {1044, "non_administrative_staff", N,
                        u"Emplyee staff must be possitive natural number !!!"}},
            .guards = {{[](Values v) { return v[kNonAdministrative] == 0; }}},
            .results = {{1047, "administrative_staff_ratio", Ratio6,
                         [](Values v) { return v[kAdministrative] / v[kNonAdministrative]; }}}}}};
}

// The guard texts match the guards above, and each entry's last member words the divisor input's
// name.
const std::vector<FormFormulas>& Formulas() {
  static const std::vector<FormFormulas> formulas = {
      {"DARBUOTOJU_TEKAMUMAS",
       {{"turnover_rate", "Employee turnover",
         "(employees_fired + employees_hired) / average_employees"}},
       {"average_employees == 0"},
       {},
       {{"average_employees", "average No. of employees"}}},
      {"DU_ADMINISTRACIJOS_DARBUOTOJAI",
       {{"administrative_staff_ratio", "Administrative staff ratio",
         "administrative_staff / non_administrative_staff"}},
       {"non_administrative_staff == 0"},
       {},
       {{"non_administrative_staff", "non-administrative staff"}}},
  };
  return formulas;
}

}  // namespace

std::span<const FormFormulas> StaffRatioFormulas() {
  return Formulas();
}

std::span<const FormSpec> StaffRatioForms() {
  static const std::vector<FormSpec> forms = {EmployeeTurnover(), AdministrativeStaff()};
  return forms;
}

}  // namespace vertora
