#pragma once

#include <unwind.h>

#include <exception>
#include <typeinfo>

// What the C++ runtime keeps in front of every exception it throws, as the
// Itanium C++ ABI lays it out (its __cxa_exception, read by the runtime's
// throw, catch and unwinding code), with the reference count that libstdc++
// keeps in front of that. Whoever hands out an exception's memory leaves
// this much, zeroed, before the thrown object, which must follow it at once.
// The field names are the ABI's; only the sizes matter here.
namespace host {

struct ThrownHeader {
    std::type_info* exceptionType;
    void (*exceptionDestructor)(void*);
    void (*unexpectedHandler)();
    std::terminate_handler terminateHandler;
    ThrownHeader* nextException;
    int handlerCount;
#ifdef __ARM_EABI_UNWINDER__
    // 32-bit Arm (armhf, armel) unwinds by its own exception-handling ABI:
    // the header keeps the chain of exceptions being propagated here, and
    // the unwinder's block that follows is its _Unwind_Control_Block.
    ThrownHeader* nextPropagatingException;
    int propagationCount;
#else
    int handlerSwitchValue;
    const unsigned char* actionRecord;
    const unsigned char* languageSpecificData;
    _Unwind_Ptr catchTemp;
    void* adjustedPtr;
#endif
    _Unwind_Exception unwindHeader;
};

struct CountedThrownHeader {
    int referenceCount;
    ThrownHeader header;
};

}  // namespace host
