/*
 * Decides whether one byte passes a filter, consulting only the field its form uses; an empty
 * OneOf list passes nothing.
 */
#include "orv/bytes/byte_lists.hpp"

#include <algorithm>

namespace orv::data {

bool byte_filter_passes(const ByteFilter& filter, std::uint8_t byte) {
  switch (filter.form) {
    case ByteFilter::Form::Any: return true;
    case ByteFilter::Form::OneOf: return std::find(filter.list.begin(), filter.list.end(), byte) != filter.list.end();
    case ByteFilter::Form::AllBut: return byte != filter.excluded;
  }
  return false;
}

}  // namespace orv::data
