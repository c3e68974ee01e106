// Where the drills send what the practice record keeps: each counting drill
// shoe dealt to its end and each playing drill answer. The program's record
// implements it and stamps the time; tests keep the entries in a list.
#pragma once

#include "core/progress/progressrecord.h"

namespace korvo {

class DrillRecordPort {
public:
    virtual ~DrillRecordPort() = default;
    virtual void shoeDealt(ShoeEntry shoe) = 0;
    virtual void drillAnswered(DrillEntry answer) = 0;
};

}  // namespace korvo
