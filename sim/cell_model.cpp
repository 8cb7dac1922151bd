// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_model.h"

namespace sim {

double SaturationCurrent(double UL, double Ik)
{
    return checkedFloat([&] {
        const Extended x = UL / UT;
        const Extended y = extendedExp(x);
        return static_cast<double>(Ik / (y - 1));
    });
}

double VoltageAt(double I, const ModelState& model)
{
    return checkedFloat([&] {
        const Extended difference = static_cast<Extended>(model.Ik) - I;
        const Extended argument = difference / model.IS + 1;
        return static_cast<double>(UT * extendedLog(argument));
    });
}

double power(double U, double I)
{
    return checkedFloat([&] { return static_cast<double>(static_cast<Extended>(U) * I); });
}

}  // namespace sim
