// Cash flows with internal rates of return known beforehand, for the tests
// and the benchmarks of the root search.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

namespace vertora {

// Flows whose present value is Π(x − 1/(1+r_i)) · Q(x) in x = 1/(1+r): Q has positive
// coefficients, so it has no positive root and the rates r_i are all the roots there are.
// With many flows the sign changes hundreds of times and the value stays small beside its
// terms.
inline std::vector<double> FlowsWithRoots(const std::vector<double>& ratesPercent,
                                          std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coefficient(0.5, 1.5);
  std::vector<double> flows(count - ratesPercent.size());
  for (double& c : flows) c = 1000 * coefficient(random);
  for (double rate : ratesPercent) {
    const double x = 1 / (1 + rate / 100);
    std::vector<double> product(flows.size() + 1, 0.0);
    for (std::size_t t = 0; t < flows.size(); ++t) {
      product[t + 1] += flows[t];
      product[t] -= x * flows[t];
    }
    flows = product;
  }
  return flows;
}

// (−1)^k·C(order, k) for k = 0 … order, the block repeated while it fits in `count` flows: a
// root of that order at r = 0, where the flows add up to exactly 0, and a present value lost in
// rounding far around it.
inline std::vector<double> BinomialFlows(int order, std::size_t count) {
  std::vector<double> block{1};
  for (int k = 1; k <= order; ++k) block.push_back(-block.back() * (order - k + 1) / k);
  std::vector<double> flows;
  while (flows.size() + block.size() <= count)
    flows.insert(flows.end(), block.begin(), block.end());
  return flows;
}

}  // namespace vertora
