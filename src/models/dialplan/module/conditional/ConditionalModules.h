#pragma once

// Every conditional module type.

#include "models/dialplan/module/conditional/advanced_rai/AdvancedRAIModule.h"
#include "models/dialplan/module/conditional/day_night/DayNightModule.h"
#include "models/dialplan/module/conditional/holidays/HolidaysModule.h"
#include "models/dialplan/module/conditional/office_hours/OfficeHoursModule.h"
#include "models/dialplan/module/conditional/origin/OriginModule.h"
#include "models/dialplan/module/conditional/outbound_api/OutboundAPIModule.h"
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/conditional/read_keys/ReadKeysModule.h"
#include "models/dialplan/module/conditional/simple_queue/SimpleQueueModule.h"
#include "models/dialplan/module/conditional/smart_rai/SmartRAIModule.h"
#include "models/dialplan/module/conditional/test_status/TestStatusModule.h"
#include "models/dialplan/module/conditional/users_group/UsersGroupModule.h"
#include "models/dialplan/module/conditional/var_condition/VarConditionModule.h"
