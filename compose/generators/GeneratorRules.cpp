/*
 * Passes draws to the platform's source, answering empty ranges with 0.
 */
#include "compose/generators/GeneratorRules.h"

#include "platform/core/RandomSource.h"

namespace compose::generators {

int Draw(int n) {
  return n <= 0 ? 0 : platform::Draw(n);
}

}  // namespace compose::generators
