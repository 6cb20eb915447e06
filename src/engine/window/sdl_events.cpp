/*
 * Turns batches of SDL events into world messages and keeps the Window component in step with
 * them. The translation walks a batch in order and holds each key press back until it is clear
 * whether text follows. The context carries the last cursor position and modifier state from batch
 * to batch. Size events measure the real window again through read_size, or use their own numbers
 * if there is none.
 */
#include "engine/window/sdl_events.hpp"

#include "engine/input/input.hpp"
#include "engine/window/sdl_keys.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Cursor positions arrive in SDL's window coordinates; the program works in logical pixels, which
// differ when the program overrides the scale factor.
glm::vec2 to_logical(const Window& w, float x, float y) {
  // With a desktop scale of 2 and an override of 1, k is 2: SDL's x of 100 becomes 200, just as
  // the logical width is then twice SDL's. Without an override k is 1.
  float k = w.resolution.scale_factor / w.resolution.effective_scale();
  return {x * k, y * k};
}

MouseButton mouse_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::Back;
    case SDL_BUTTON_X2: return MouseButton::Forward;
    default: return MouseButton::Other;
  }
}

// Each KMOD mask covers the left and the right key, so either one sets the flag.
ModifiersChanged modifiers_of(Uint16 mod) {
  return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_GUI) != 0};
}

}  // namespace

// Compares the size in pixels with the size in SDL's window units: 2000 pixels over 1000 units is
// a scale of 2. The override is left as it is.
void read_size(SDL_Window* sdl, WindowResolution& res) {
  int lw = 0, lh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(sdl, &lw, &lh);
  SDL_GetWindowSizeInPixels(sdl, &pw, &ph);
  res.physical_width = static_cast<std::uint32_t>(std::max(pw, 1));
  res.physical_height = static_cast<std::uint32_t>(std::max(ph, 1));
  // A width of 0 units would divide by zero, so the scale is then 1.
  res.scale_factor = lw > 0 ? static_cast<float>(pw) / static_cast<float>(lw) : 1.0f;
}

void translate_sdl_events(World& world, SdlEventContext& ctx, std::span<const SDL_Event> events) {
  Entity entity = ctx.window_entity;
  // Local to one call: a press never waits for the next batch.
  std::optional<KeyboardInput> pending_key;
  auto flush_key = [&] {
    if (pending_key) world.write(std::move(*pending_key));
    // A moved-from optional still counts as set, so without the reset the same key would be
    // written again.
    pending_key.reset();
  };
  // Null once the entity is gone. Window, motion and touch events are then dropped, while keys,
  // buttons and the wheel are still written.
  Window* win = world.alive(entity) ? world.get_mut<Window>(entity) : nullptr;
  // The modifier state rides on every key event and is read again when the focus comes back, so
  // a release that happened while another window had the focus still reaches the program.
  auto note_modifiers = [&](Uint16 mod) {
    const ModifiersChanged now = modifiers_of(mod);
    // The stored state is empty at first, so the first one is written even with no modifier held.
    if (ctx.last_modifiers == now) return;
    ctx.last_modifiers = now;
    world.write(now);
  };

  for (const SDL_Event& ev : events) {
    // Any event but text ends the wait, which keeps the key ahead of the messages that follow it.
    if (ev.type != SDL_TEXTINPUT) flush_key();
    switch (ev.type) {
      case SDL_APP_WILLENTERBACKGROUND: world.write(AppLifecycle::WillSuspend); break;
      case SDL_APP_DIDENTERBACKGROUND: world.write(AppLifecycle::Suspended); break;
      case SDL_APP_WILLENTERFOREGROUND: world.write(AppLifecycle::WillResume); break;
      case SDL_APP_DIDENTERFOREGROUND: world.write(AppLifecycle::Running); break;
      case SDL_QUIT:
        // SDL's quit names no window, so it is passed on as a close request for ours.
        if (world.alive(entity)) world.write(WindowCloseRequested{entity});
        break;
      case SDL_WINDOWEVENT:
        if (!win) break;
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE: world.write(WindowCloseRequested{entity}); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            if (ctx.window) {
              read_size(ctx.window, win->resolution);
            } else {
              // Here the event's numbers are taken as pixels, and the scale factor keeps its
              // value.
              win->resolution.physical_width = std::uint32_t(std::max(ev.window.data1, 1));
              win->resolution.physical_height = std::uint32_t(std::max(ev.window.data2, 1));
            }
            world.write(WindowResized{entity, win->resolution.width(), win->resolution.height()});
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            win->focused = true;
            world.write(WindowFocused{entity, true});
            note_modifiers(static_cast<Uint16>(SDL_GetModState()));
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            win->focused = false;
            world.write(WindowFocused{entity, false});
            world.write(KeyboardFocusLost{});
            break;
          case SDL_WINDOWEVENT_LEAVE:
            win->cursor_position.reset();
            // Forgotten so that coming back does not count as movement: leaving at x 10 and
            // returning at 700 would otherwise give a delta of 690.
            ctx.last_cursor.reset();
            world.write(CursorLeft{entity});
            break;
          default: break;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyboardInput k;
        k.key_code = key_code_from_scancode(ev.key.keysym.scancode);
        k.logical_key = logical_key_from_keycode(ev.key.keysym.sym);
        k.state = ev.type == SDL_KEYDOWN ? ButtonState::Pressed : ButtonState::Released;
        k.repeat = ev.key.repeat != 0;
        k.window = entity;
        pending_key = std::move(k);
        // A release gets no text, so it goes out at once, ahead of any modifier change. A press is
        // still held here, so its modifier change is written before it.
        if (ev.type == SDL_KEYUP) flush_key();
        note_modifiers(ev.key.keysym.mod);
        break;
      }
      case SDL_TEXTINPUT: {
        std::string text = ev.text.text;
        // Only character keys and space take the text; a pending Enter, for example, is written
        // without it.
        bool typing_key = pending_key && (pending_key->logical_key.named == NamedKey::Character ||
                                          pending_key->logical_key.named == NamedKey::Space);
        if (typing_key && pending_key->state == ButtonState::Pressed && !pending_key->text) {
          pending_key->text = text;
          // The text knows about shift and layout, the key code does not: Shift+A arrives as "a"
          // and becomes "A". Space keeps its name and only gains the text.
          if (pending_key->logical_key.named == NamedKey::Character) pending_key->logical_key.character = text;
          flush_key();
        } else {
          flush_key();
          KeyboardInput k;  // text without a key (input methods, compose)
          k.logical_key = LogicalKey{NamedKey::Character, text};
          k.text = text;
          k.window = entity;
          world.write(std::move(k));
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        if (!win) break;
        glm::vec2 pos = to_logical(*win, float(ev.motion.x), float(ev.motion.y));
        std::optional<glm::vec2> delta;
        // The first motion, and the first after leaving the window, has no earlier position and so
        // no delta.
        if (ctx.last_cursor) delta = pos - *ctx.last_cursor;
        ctx.last_cursor = pos;
        win->cursor_position = pos;
        world.write(CursorMoved{entity, pos, delta});
        // These are SDL's own relative units, not scaled to logical pixels as the delta above is.
        world.write(MouseMotion{{float(ev.motion.xrel), float(ev.motion.yrel)}});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        world.write(MouseButtonInput{mouse_button(ev.button.button),
                                     ev.type == SDL_MOUSEBUTTONDOWN ? ButtonState::Pressed : ButtonState::Released, entity});
        break;
      case SDL_MOUSEWHEEL: {
        float y = ev.wheel.preciseY;
        float x = ev.wheel.preciseX;
        // SDL marks the wheel as flipped under natural scrolling; turning the signs back gives the
        // same meaning in both settings.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
          x = -x;
          y = -y;
        }
        world.write(MouseWheel{MouseScrollUnit::Line, x, y, entity});
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!win) break;
        TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Started
                           : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
        // SDL gives touch positions as a share of the window, so 0.5 in a window 800 wide is 400
        // logical pixels.
        glm::vec2 pos{ev.tfinger.x * win->resolution.width(), ev.tfinger.y * win->resolution.height()};
        world.write(TouchInput{phase, pos, static_cast<std::uint64_t>(ev.tfinger.fingerId), entity});
        break;
      }
      default: break;
    }
  }
  // A press that ends the batch goes out now without text; text that comes in a later batch is
  // written as an input of its own.
  flush_key();
}

}  // namespace engine
