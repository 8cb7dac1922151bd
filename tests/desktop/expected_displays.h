// SPDX-License-Identifier: GPL-3.0-or-later
// The four data displays for a slider position, worked out from the cell
// model's functions alone, the way a person with a calculator would follow the
// program: the load current, the clamp, U and P from the model, R = U / I, and
// each rounded to hundredths under a given decimal separator.
#pragma once

#include <string_view>

#include <QString>

#include "cell_model.h"
#include "number_text.h"

struct ExpectedDisplays {
    QString R, U, I, P;
    friend bool operator==(const ExpectedDisplays&, const ExpectedDisplays&) = default;
};

struct OperatingPoint {
    double I, U, P;
};

inline OperatingPoint operatingPoint(int position, const sim::ModelState& model)
{
    // position / 100 * 1.5 is exactly position * 3 / 200.
    const double requested = static_cast<double>(static_cast<long double>(position) * 3 / 200);
    const double I = requested >= model.Ik ? model.Ik : requested;
    const double U = sim::VoltageAt(I, model);
    return {I, U, sim::power(U, I)};
}

inline ExpectedDisplays expectedDisplays(int position, const sim::ModelState& model,
                                         std::string_view separator)
{
    const auto [I, U, P] = operatingPoint(position, model);
    const auto text = [separator](double x) {
        return QString::fromStdString(sim::FormatRounded(x, separator));
    };
    const QString R = I == 0 ? QStringLiteral("unendlich")
                             : text(static_cast<double>(static_cast<long double>(U) / I));
    return {R, text(U), text(I), text(P)};
}
