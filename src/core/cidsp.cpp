/*
 * Implements the converter base's class ID handling and its creation entry point, which detects
 * the processor afresh on every call with a non-null pointer and passes the result to
 * CreateConverter.
 */
#include "core/converter.h"
#include "core/factory.h"
#include "cpu/cpu_info.h"
#include "idsp/idsp.h"

CIdsp::CIdsp() : classId(0) {}

CIdsp::CIdsp(const CIdsp& other) : classId(other.classId) {}

CIdsp& CIdsp::operator=(const CIdsp& other) {
  classId = other.classId;
  return *this;
}

CIdsp::~CIdsp() = default;

uint32_t CIdsp::GetClassID() const { return classId; }

int32_t CIdsp::CreateInstance(uint32_t format, uint32_t mode, CIdsp** instance) {
  if (instance == nullptr) return E_POINTER;
  // Runs before creation, so it has already taken effect when CreateConverter returns an error.
  idsp::ReleaseInstance(instance);
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  return idsp::CreateConverter(format, mode, cpu, instance);
}

CIdspConverter::~CIdspConverter() = default;
