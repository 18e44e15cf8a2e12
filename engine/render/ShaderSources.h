/*
 * Holds the GLSL text of two programs: one draws meshes with optional skinning, light and
 * flattening into a shadow, the other draws coloured sprites. Defines placed in front of the text
 * pick the variant. The outputs of a vertex stage must match its fragment stage's inputs by name
 * and type, and both mesh stages declare uFog and uCameraPos, so such declarations have to change
 * together.
 */
#pragma once

// GLSL shared by desktop OpenGL 3.3 core and OpenGL ES 3.0: written in their common
// subset, loaded with "#version 330 core" or "#version 300 es" (plus precision lines)
// in front, and feature lines ("#define SKINNED") after that.
namespace engine::shaders {

// A bone is a mat3x4 holding the three rows of an affine matrix, which is why the vector stands on
// the left: p * m gives a vec3, and a normal with w of 0 skips the translation. Dividing by the
// total corrects weights that do not sum to 1, and a vertex without weight keeps its bind
// position. Joint numbers arrive as floats, so 0.5 is added to round them before truncation. Fog
// from 10 to 30 gives 0.25 at distance 15; the 0.001 avoids dividing by zero when start equals
// end.
inline constexpr const char* kMeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
#ifdef SKINNED
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat3x4 uBones[64];
#endif
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUVTransform; // scale xy, offset zw
uniform vec3 uCameraPos;
uniform vec4 uFog;            // start, end, on (0/1), additive (0/1)
#ifdef PLANAR_SHADOW
uniform mat4 uShadowProjection; // flattens the world onto the floor along the light
#endif
out vec3 vNormal;
out vec2 vUV;
out vec3 vWorldPos;
out float vFog;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 n = aNormal;
#ifdef SKINNED
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (total > 0.0) {
        ivec4 j = clamp(ivec4(aJoints + 0.5), ivec4(0), ivec4(63));
        mat3x4 m = uBones[j.x] * aWeights.x + uBones[j.y] * aWeights.y
                 + uBones[j.z] * aWeights.z + uBones[j.w] * aWeights.w;
        m = m * (1.0 / total);
        p = vec4(p * m, 1.0);
        n = vec4(n, 0.0) * m;
    }
#endif
    vec4 world = uModel * p;
#ifdef PLANAR_SHADOW
    world = uShadowProjection * world;
#endif
    vWorldPos = world.xyz;
    // Linear fog by distance, per vertex: the meshes are fine enough for it.
    vFog = uFog.z > 0.5 ? clamp((length(uCameraPos - world.xyz) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
    vNormal = uNormalMatrix * n;
    vec2 uv = aUV * uUVTransform.xy + uUVTransform.zw;
    // Texture coordinates count v from the bottom of the image; its rows are stored top first.
    vUV = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uViewProjection * world;
}
)GLSL";

// A surface facing the light gets wrap 1, one edge-on gets 0.4 and so a diffuse of 0.16, and one
// facing away gets 0. Normals are flipped on back faces so that both sides of a thin sheet are
// lit. The four squarings raise nh to the 16th power. Light is full up to 0.75 of the pool's half
// size, then eases to uPoolOutside at its edge. Additive surfaces fog to black, because adding the
// fog colour would brighten what lies behind them. Light and fog leave alpha alone.
inline constexpr const char* kMeshFragment = R"GLSL(
in vec3 vNormal;
in vec2 vUV;
in vec3 vWorldPos;
in float vFog;
uniform sampler2D uTexture;
uniform vec4 uColor;          // colour x tint
uniform vec3 uLightDir;       // the direction light travels
uniform vec3 uLightColor;     // colour x intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec4 uFog;            // start, end, on (0/1), additive (0/1)
uniform vec3 uFogColor;
#ifdef LIT
uniform vec3 uFillDir;        // a second, shadowless light
uniform vec3 uFillColor;
uniform vec4 uPool;           // the lit pool on the floor: centre x, z, half size x, z
uniform float uPoolOutside;   // how much light reaches beyond it (1: no pool)
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTexture, vUV) * uColor;
#else
    vec4 albedo = uColor;
#endif
    vec3 color = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    // Soft wrapped diffuse: the shadow side still reads its shape.
    float wrap = clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0);
    float diffuse = wrap * wrap;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(v + l);
    // A faint sheen and rim light (powers by multiplication: cheap on any GPU).
    float nh = max(dot(n, h), 0.0);
    nh *= nh; nh *= nh; nh *= nh; nh *= nh;
    float specular = nh * 0.12;
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.12;
    float fill = max(dot(n, -uFillDir), 0.0);
    // The lights are aimed at the piste: beyond the pool the arena falls into the dark.
    vec2 q = (vWorldPos.xz - uPool.xy) / max(uPool.zw, vec2(0.001));
    float pool = mix(uPoolOutside, 1.0, 1.0 - smoothstep(0.75, 1.0, length(q)));
    color = (albedo.rgb * (ambient + uLightColor * diffuse + uFillColor * fill) + uLightColor * specular
             + ambient * rim) * pool;
#endif
    color = mix(color, uFog.w > 0.5 ? vec3(0.0) : uFogColor, vFog);
    fragColor = vec4(color, albedo.a);
}
)GLSL";

// Coloured, textured vertices in any space (UI in pixels, particles in the world).
inline constexpr const char* kSpriteVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)GLSL";

// The vertex colour tints the texel, alpha included; with UNTEXTURED the sampler is not read and
// the vertex colour stands alone.
inline constexpr const char* kSpriteFragment = R"GLSL(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
    fragColor = vColor;
#else
    fragColor = texture(uTexture, vUV) * vColor;
#endif
}
)GLSL";

} // namespace engine::shaders
