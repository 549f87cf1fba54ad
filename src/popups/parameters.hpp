#pragma once

#include <functional>
#include <string>

#include "platform/graphics.hpp"
#include "ui/component.hpp"

namespace tinfold::popups {

// The arguments of a scene or popup: values for the receiver and callbacks for the
// results. Each is a plain value; its object (named after the class, tagged
// "Params") carries it in one ParametersHolder. KeepAcrossLoads marks the
// arguments of full scenes, whose object must survive the load of its receiver.
struct GameParameters {
  static constexpr const char* ClassName = "GameParameters";
  static constexpr bool KeepAcrossLoads = true;
  std::string PictureName;
};

struct ImportParameters {
  static constexpr const char* ClassName = "ImportParameters";
  static constexpr bool KeepAcrossLoads = true;
  std::string FilePath;
};

struct WinParameters {
  static constexpr const char* ClassName = "WinParameters";
  static constexpr bool KeepAcrossLoads = true;
  std::string PictureName;
};

struct CompletedParameters {
  static constexpr const char* ClassName = "CompletedParameters";
  static constexpr bool KeepAcrossLoads = true;
  std::string PictureName;
};

struct ShapeParameters {
  static constexpr const char* ClassName = "ShapeParameters";
  static constexpr bool KeepAcrossLoads = true;
  std::string PictureName;
};

struct AlertParameters {
  static constexpr const char* ClassName = "AlertParameters";
  static constexpr bool KeepAcrossLoads = false;
  std::string Title;
  std::string Description;
  std::function<void()> OnOk;
};

struct ConfirmParameters {
  static constexpr const char* ClassName = "ConfirmParameters";
  static constexpr bool KeepAcrossLoads = false;
  std::string Title;
  std::string Description;
  std::function<void()> OnYes;
};

struct ColorPickerParameters {
  static constexpr const char* ClassName = "ColorPickerParameters";
  static constexpr bool KeepAcrossLoads = false;
  platform::Color OriginalColor;
  platform::Color Color;
  std::function<void(platform::Color)> OnOk;
};

struct GiftHelpParameters {
  static constexpr const char* ClassName = "GiftHelpParameters";
  static constexpr bool KeepAcrossLoads = false;
  std::function<void()> OnClose;  // kept, never invoked by the popup
};

struct InformationParameters {
  static constexpr const char* ClassName = "InformationParameters";
  static constexpr bool KeepAcrossLoads = false;
  std::string PictureName;
  std::function<void()> OnClose;
};

struct LikePictureParameters {
  static constexpr const char* ClassName = "LikePictureParameters";
  static constexpr bool KeepAcrossLoads = false;
  std::string PictureName;
};

struct RateGameParameters {
  static constexpr const char* ClassName = "RateGameParameters";
  static constexpr bool KeepAcrossLoads = false;
  std::string PictureName;
};

// The one parameters component of a parameters object.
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
  if constexpr (T::KeepAcrossLoads) Owner().DontDestroyOnLoad();
}
}  // namespace tinfold::popups
