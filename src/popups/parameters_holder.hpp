#pragma once

#include "ui/component.hpp"

namespace tinfold::popups {

// The one parameters component of a parameters object: it holds one value of a
// parameters class of screens/parameters.hpp.
class ParametersBase : public ui::Component {
 public:
  virtual const char* ClassName() const = 0;
};

template <class T>
class ParametersHolder final : public ParametersBase {
 public:
  T Value;
  const char* ClassName() const override { return T::ClassName; }

 protected:
  // At once rather than at the first frame: the receiver's load may complete
  // before this object's first frame comes.
  void Awake() override;
};

}  // namespace tinfold::popups

#include "ui/scene_object.hpp"

namespace tinfold::popups {
template <class T>
void ParametersHolder<T>::Awake() {
  if constexpr (T::IsScene) Owner().DontDestroyOnLoad();
}
}  // namespace tinfold::popups
