/*
 * Defines the blocs' log category and compiles their meta-object code.
 */
#include "app/core/bloc/bloc.h"

Q_LOGGING_CATEGORY(lcBloc, "orvane.bloc")

#include "moc_bloc.cpp"
