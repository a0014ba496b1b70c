#pragma once
// A stand-in for a window that lives in another folder: it answers to that
// window's class name and writes every life-cycle call into a journal.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace stylist::test {

class ProbeWindow : public engine::Component {
  public:
    ProbeWindow(std::string name, std::vector<std::string>* journal)
        : m_Name(std::move(name)), m_Journal(journal) {}

    std::string_view TypeName() const override { return m_Name; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ProbeWindow>(*this); }
    void BindOps() override {
        for (const char* op : {"OpenWindow", "CloseWindow"}) {
            ops.On(op, [this, op] { m_Journal->push_back(m_Name + "." + op); });
        }
    }

  private:
    std::string m_Name;
    std::vector<std::string>* m_Journal;
};

}  // namespace stylist::test
