// The mean kinetic temperature of a series of temperatures: the single temperature at
// which a product would degrade as much as it did over the whole series,
// T_k = (dH/R) / -ln(mean of exp(-dH / (R T_i))), every T_i in kelvin.
#pragma once

#include <cstdint>
#include <optional>

namespace qdl {

inline constexpr double kGasConstant = 8.3144598;          // J/(mol K)
inline constexpr double kDefaultActivationOverR = 10000.0; // K: dH = 83.144 kJ/mol
inline constexpr double kCelsiusZero = 273.15;             // K

// dH/R in kelvin for an activation energy dH in kJ/mol.
constexpr double ActivationOverR(double kiloJoulePerMole) {
    return kiloJoulePerMole * 1000.0 / kGasConstant;
}

class MeanKineticTemperature {
public:
    explicit MeanKineticTemperature(double activationOverR = kDefaultActivationOverR)
        : m_activationOverR(activationOverR) {}

    void Add(double kelvin);
    std::uint64_t Count() const { return m_count; }
    // nullopt without a reading, or when one lay at or below absolute zero (no such
    // temperature exists, and the formula has no meaning there).
    std::optional<double> Kelvin() const;

private:
    double m_activationOverR;
    std::uint64_t m_count = 0;
    bool m_impossible = false;
    // The sum of exp(a_i) kept as exp(m_shift) * m_scaled, a_i = -dH / (R T_i): the terms
    // are tiny (about 1e-15 at room temperature) and underflow for very cold readings,
    // so they are summed relative to the largest one seen.
    bool m_started = false;
    double m_shift = 0;
    double m_scaled = 0;
};

} // namespace qdl
