#pragma once

// The work-log services the service locator builds (registered in
// log_work_injection_container.cpp).

#include "app/screens/log_work_screen/bloc/log_work_bloc.h"
#include "app/screens/log_work_screen/data/log_work_data_repo.h"
#include "app/screens/log_work_screen/domain/log_work_repo.h"
