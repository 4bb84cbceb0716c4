/*
 * Sums exp(-dH/(R T)) relative to the largest term seen, so tiny terms neither underflow nor swamp
 * the sum. The sum becomes a temperature only when Kelvin is asked.
 */
#include "meankinetictemperature.h"

#include <cmath>

namespace qdl {

void MeanKineticTemperature::Add(double kelvin) {
    ++m_count;
    if (!(kelvin > 0)) {
        m_impossible = true;
        return;
    }
    const double a = -m_activationOverR / kelvin;
    // A larger exponent becomes the new shift and the sum so far is scaled down by exp(old - new),
    // so each stored term stays at most 1.
    if (!m_started || a > m_shift) {
        m_scaled = (m_started ? m_scaled * std::exp(m_shift - a) : 0.0) + 1.0;
        m_shift = a;
        m_started = true;
    } else {
        m_scaled += std::exp(a - m_shift);
    }
}

std::optional<double> MeanKineticTemperature::Kelvin() const {
    if (m_count == 0 || m_impossible)
        return std::nullopt;
    // ln(mean) = shift + ln(scaled) - ln(n)
    const double logMean = m_shift + std::log(m_scaled) - std::log(static_cast<double>(m_count));
    // A mean of 1 or more would give no positive temperature.
    if (!(logMean < 0))
        return std::nullopt;
    return m_activationOverR / -logMean;
}

} // namespace qdl
