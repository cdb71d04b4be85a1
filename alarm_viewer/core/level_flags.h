#pragma once
// The level filter: which keyword levels the operator asked to see. All false shows every alarm.

struct LevelFlags {
  bool port = false;
  bool pu = false;
  bool dlci = false;
};
