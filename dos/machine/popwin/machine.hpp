// The PC machine of the real-mode DOS programs: the adapter, reached from
// real mode on a 386 or later (the compiler's 16-bit code uses 32-bit
// registers).
#pragma once

#include "dos/machine/adapter_machine.hpp"
#include "dos/machine/pc_ports.hpp"

namespace popwin {

namespace pc {
using Ports = RealModePorts;
using Machine = AdapterMachine<Ports>;
}  // namespace pc

using Machine = pc::Machine;

}  // namespace popwin
