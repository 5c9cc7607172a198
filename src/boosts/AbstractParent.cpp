#include "boosts/AbstractParent.h"

#include "state/MoneyFormat.h"

namespace sk {

std::string AbstractParent::FormatNumber(int64_t number) {
    return FormatStandPrice(number);
}

SK_REGISTER_ABSTRACT_COMPONENT(AbstractParent, 0);

}  // namespace sk
